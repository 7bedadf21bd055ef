# `cpack -G DEB` in a build folder makes a Debian package of what `cmake --install` puts in place.
# Its library dependencies are worked out from the binaries; the program's own libraries are
# private to it.
set(CPACK_PACKAGE_NAME quarnel)
set(CPACK_PACKAGE_VENDOR Tovask)
set(CPACK_PACKAGE_CONTACT "Tovask <quarnel@tovask.com>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Conversão de ficheiros BMP em JPG")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_STRIP_FILES ON)
# Qt loads its display plugins at run time, so no binary names them; the forms ask for fonts by
# family, and these answer with the metrics their layouts were made for.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins, fonts-liberation2 | fonts-liberation")
include(CPack)
