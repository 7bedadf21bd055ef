# SPDX-License-Identifier: MIT
# Run by CPack on the packages it has made. The debug-symbols package gets what dh_strip gives it
# and CPack does not: compressed debug sections, files that are not executable, checksums named
# from the package's root, and its documents through a link to those of the package it serves.
find_program(dpkg_deb dpkg-deb REQUIRED)
find_program(objcopy objcopy REQUIRED)
foreach(package IN LISTS CPACK_PACKAGE_FILES)
    if(NOT package MATCHES "\\.ddeb$")
        continue()
    endif()
    set(root ${package}.root)
    file(REMOVE_RECURSE ${root})
    execute_process(COMMAND ${dpkg_deb} --raw-extract ${package} ${root} COMMAND_ERROR_IS_FATAL ANY)
    file(GLOB_RECURSE files LIST_DIRECTORIES false RELATIVE ${root} ${root}/usr/*)
    set(sums)
    set(bytes 0)
    foreach(file IN LISTS files)
        execute_process(COMMAND ${objcopy} --compress-debug-sections ${root}/${file}
            COMMAND_ERROR_IS_FATAL ANY)
        file(CHMOD ${root}/${file} PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
        file(MD5 ${root}/${file} sum)
        string(APPEND sums "${sum}  ${file}\n")
        file(SIZE ${root}/${file} size)
        math(EXPR bytes "${bytes} + ${size}")
    endforeach()
    file(WRITE ${root}/DEBIAN/md5sums "${sums}")
    file(READ ${root}/DEBIAN/control control)
    math(EXPR kibibytes "(${bytes} + 1023) / 1024")
    string(REGEX REPLACE "Installed-Size: [0-9]+" "Installed-Size: ${kibibytes}" control "${control}")
    file(WRITE ${root}/DEBIAN/control "${control}")
    file(MAKE_DIRECTORY ${root}/usr/share/doc)
    file(CREATE_LINK ${CPACK_PACKAGE_NAME} ${root}/usr/share/doc/${CPACK_PACKAGE_NAME}-dbgsym
        SYMBOLIC)
    execute_process(COMMAND ${dpkg_deb} --root-owner-group --build ${root} ${package}
        OUTPUT_QUIET COMMAND_ERROR_IS_FATAL ANY)
    file(REMOVE_RECURSE ${root})
endforeach()
