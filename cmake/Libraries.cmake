# SPDX-License-Identifier: MIT
# The program's own shared libraries and its interface module share one private folder. The build
# tree is laid out as the installed one, so the program and libraries carry their installed
# RUNPATHs, relative to $ORIGIN, from the start: CMake would otherwise pad the build tree's with
# empty entries, which make the loader search the current folder.
include(GNUInstallDirs)
set(QUARNEL_INSTALL_LIBDIR ${CMAKE_INSTALL_LIBDIR}/quarnel)
set(CMAKE_LIBRARY_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/${QUARNEL_INSTALL_LIBDIR})
set(QUARNEL_PROGRAM_DIR ${PROJECT_BINARY_DIR}/${CMAKE_INSTALL_BINDIR})
set(CMAKE_BUILD_RPATH_USE_ORIGIN ON)
file(RELATIVE_PATH QUARNEL_LIBDIR_FROM_BINDIR
    ${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR} ${CMAKE_INSTALL_PREFIX}/${QUARNEL_INSTALL_LIBDIR})

# quarnel_add_library(<target> [OBJECTS] <source>...): a shared library named
# libquarnel_<target>.so. With OBJECTS its code compiles once into <target>_objects, which the
# library is made of and the command-line program links in whole; sources then go to the objects.
function(quarnel_add_library target)
    cmake_parse_arguments(ARG "OBJECTS" "" "" ${ARGN})
    if(ARG_OBJECTS)
        set(code ${target}_objects)
        add_library(${code} OBJECT ${ARG_UNPARSED_ARGUMENTS})
        # One section a function, so the program keeps only the code it calls.
        target_compile_options(${code} PRIVATE -ffunction-sections -fdata-sections)
        add_library(${target} SHARED)
        target_link_libraries(${target} PUBLIC ${code})
    else()
        set(code ${target})
        add_library(${code} SHARED ${ARG_UNPARSED_ARGUMENTS})
    endif()
    # Standard headers make most of each file's compile time: the files compile in batches.
    set_target_properties(${code} PROPERTIES UNITY_BUILD ${QUARNEL_UNITY})
    target_include_directories(${code} PUBLIC ${PROJECT_SOURCE_DIR})
    target_link_libraries(${code} PUBLIC quarnel_warnings quarnel_hardening)
    set_target_properties(${target} PROPERTIES
        OUTPUT_NAME quarnel_${target} INSTALL_RPATH $ORIGIN BUILD_WITH_INSTALL_RPATH ON)
    install(TARGETS ${target} LIBRARY DESTINATION ${QUARNEL_INSTALL_LIBDIR})
endfunction()
