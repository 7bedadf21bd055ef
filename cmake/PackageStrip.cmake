# SPDX-License-Identifier: MIT
# Run by CPack on the files it is about to package, before it moves their debug information to the
# debug-symbols package: takes the compiler's notes out of every ELF file, as dh_strip does.
find_program(objcopy objcopy REQUIRED)
file(GLOB_RECURSE files LIST_DIRECTORIES false ${CPACK_TEMPORARY_INSTALL_DIRECTORY}/*)
foreach(file IN LISTS files)
    if(IS_SYMLINK ${file})
        continue()
    endif()
    file(READ ${file} magic LIMIT 4 HEX)
    if(magic STREQUAL "7f454c46")
        execute_process(
            COMMAND ${objcopy} --remove-section=.comment --remove-section=.note ${file}
            COMMAND_ERROR_IS_FATAL ANY)
    endif()
endforeach()
