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

# quarnel_add_library(<target> <source>...): a shared library named libquarnel_<target>.so.
function(quarnel_add_library target)
    add_library(${target} SHARED ${ARGN})
    # Standard headers make most of each file's compile time: the files compile in batches.
    set_target_properties(${target} PROPERTIES
        OUTPUT_NAME quarnel_${target} INSTALL_RPATH $ORIGIN BUILD_WITH_INSTALL_RPATH ON
        UNITY_BUILD ON)
    target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR})
    target_link_libraries(${target} PUBLIC quarnel_warnings quarnel_hardening)
    install(TARGETS ${target} LIBRARY DESTINATION ${QUARNEL_INSTALL_LIBDIR})
endfunction()
