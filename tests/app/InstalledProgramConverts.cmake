# SPDX-License-Identifier: MIT
# Puts the build in place away from the build tree, as `cmake --install` into a prefix or as the
# Debian package's files, and converts a picture with the program found there.
#   cmake -DHOW=install|package -DBUILD=<build folder> -DPLACE=<scratch folder>
#         -DPICTURE=<a BMP file> -P InstalledProgramConverts.cmake
file(REMOVE_RECURSE ${PLACE})
file(MAKE_DIRECTORY ${PLACE})
if(HOW STREQUAL "install")
    set(prefix ${PLACE}/prefix)
    execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD} --prefix ${prefix}
        OUTPUT_QUIET COMMAND_ERROR_IS_FATAL ANY)
else()
    execute_process(COMMAND cpack -G DEB -B ${PLACE} WORKING_DIRECTORY ${BUILD}
        OUTPUT_QUIET COMMAND_ERROR_IS_FATAL ANY)
    file(GLOB package ${PLACE}/*.deb)
    execute_process(COMMAND dpkg-deb -x ${package} ${PLACE}/root COMMAND_ERROR_IS_FATAL ANY)
    set(prefix ${PLACE}/root/usr)
endif()

execute_process(COMMAND ${prefix}/bin/quarnel ${PICTURE} ${PLACE}/picture.jpg
    WORKING_DIRECTORY ${PLACE} RESULT_VARIABLE exitCode ERROR_VARIABLE errors)
if(NOT exitCode EQUAL 0)
    message(FATAL_ERROR "The program failed (${exitCode}): ${errors}")
endif()
file(READ ${PLACE}/picture.jpg start LIMIT 3 HEX)
if(NOT start STREQUAL "ffd8ff")
    message(FATAL_ERROR "The program wrote no JPEG file")
endif()

# What a desktop needs to list the program: its entry, its AppStream data, its icon in every size.
set(desktopFiles applications/com.tovask.quarnel.desktop metainfo/com.tovask.quarnel.metainfo.xml
    icons/hicolor/scalable/apps/com.tovask.quarnel.svg)
foreach(size 16 24 32 48 64 128 256)
    list(APPEND desktopFiles icons/hicolor/${size}x${size}/apps/com.tovask.quarnel.png)
endforeach()
foreach(file ${desktopFiles})
    if(NOT EXISTS ${prefix}/share/${file})
        message(FATAL_ERROR "Not in place: share/${file}")
    endif()
endforeach()

# The window program must find everything it links from where it lies.
file(GLOB_RECURSE window ${prefix}/lib*/quarnel-window)
if(NOT window)
    message(FATAL_ERROR "The window program is missing")
endif()
execute_process(COMMAND ldd ${window} OUTPUT_VARIABLE libraries COMMAND_ERROR_IS_FATAL ANY)
if(libraries MATCHES "not found")
    message(FATAL_ERROR "The window program misses libraries:\n${libraries}")
endif()
