# SPDX-License-Identifier: MIT
# `cpack -G DEB` in a build folder makes a Debian package of what `cmake --install` puts in place,
# and beside it the package of its debug symbols. Configure the build with
# -DCMAKE_INSTALL_PREFIX=/usr, as Debian's own tools do: the program's libraries then go to its
# private folder under /usr/lib/<architecture>/, which the dynamic linker's cache does not list, so
# the package needs no maintainer scripts. Its library dependencies are worked out from the
# binaries.
set(CPACK_PACKAGE_NAME ${QUARNEL_PACKAGE})
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR Tovask)
set(CPACK_PACKAGE_CONTACT ${QUARNEL_CONTACT})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "converter of BMP pictures into JPEG files")
set(CPACK_PACKAGE_DESCRIPTION [[
Quarnel converts Windows bitmap pictures (BMP files with 12-byte, 40-byte or
larger headers, 1 to 32 bits per pixel, uncompressed, bit-field or run-length
data) into JPEG files: baseline JFIF at quality 90 with the luminance sampled
2x2, byte for byte what cjpeg writes with the same settings.

It runs in one of two modes. With two parameters, quarnel SOURCE.bmp DEST.jpg
converts without a window and exits with 0, or with 1 after reporting a
failure. Otherwise it opens its window (in Portuguese): a drive, folder and BMP
file browser, a preview of the chosen picture reduced to fit, and a save
dialog that writes it as a JPEG file. The previews also load JPEG, icons,
Windows metafiles, TIFF, GIF, Targa, PCX, Photoshop, SGI, Wavefront RLA,
portable pixmaps, Autodesk, Kodak Photo-CD and Dr. Halo pictures.]])
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SOURCE ${QUARNEL_PACKAGE})
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
# Qt loads its display plugins at run time, so no binary names them; the forms ask for fonts by
# family, and these answer with the metrics their layouts were made for. Symbola draws the
# symbols of metafiles' pi fonts (Wingdings, MT Extra).
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "qt6-qpa-plugins, fonts-liberation2 | fonts-liberation, fonts-symbola")

# The binaries are stripped as dh_strip does: their debug information and symbols go to the
# quarnel-dbgsym package, found by build id, and the compiler's notes go altogether.
set(CPACK_STRIP_FILES OFF)
set(CPACK_DEBIAN_DEBUGINFO_PACKAGE ON)
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/PackageStrip.cmake)
set(CPACK_POST_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/PackageDebugSymbols.cmake)
include(CPack)

# What lintian reports that is known to be sound, each with its reason.
install(FILES ${PROJECT_SOURCE_DIR}/resources/debian/lintian-overrides
    DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides RENAME ${QUARNEL_PACKAGE})
