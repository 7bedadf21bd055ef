# The program's own shared libraries and its interface module share one private folder once
# installed; in the build tree they lie beside the program. RPATHs relative to $ORIGIN make both
# trees work wherever they are.
include(GNUInstallDirs)
set(QUARNEL_INSTALL_LIBDIR ${CMAKE_INSTALL_LIBDIR}/quarnel)
set(CMAKE_BUILD_RPATH_USE_ORIGIN ON)
file(RELATIVE_PATH QUARNEL_LIBDIR_FROM_BINDIR
    ${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR} ${CMAKE_INSTALL_PREFIX}/${QUARNEL_INSTALL_LIBDIR})

# quarnel_add_library(<target> <source>...): a shared library named libquarnel_<target>.so.
function(quarnel_add_library target)
    add_library(${target} SHARED ${ARGN})
    # Standard headers make most of each file's compile time: the files compile in batches.
    set_target_properties(${target} PROPERTIES
        OUTPUT_NAME quarnel_${target} INSTALL_RPATH $ORIGIN UNITY_BUILD ON)
    target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR})
    target_link_libraries(${target} PUBLIC quarnel_warnings)
    install(TARGETS ${target} LIBRARY DESTINATION ${QUARNEL_INSTALL_LIBDIR})
endfunction()
