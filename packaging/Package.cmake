# The Debian package: `cpack -G DEB` in the build folder makes varnomel_<version>_<arch>.deb
# from the installed layout under /usr. scripts/package.sh builds it and checks it.

set(CPACK_PACKAGE_NAME varnomel)
set(CPACK_PACKAGE_VENDOR "The Varnomel developers")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "unit converter with an instant calculator")
# Lines of at most 72 characters: Debian shows them indented by one blank.
set(CPACK_PACKAGE_DESCRIPTION
    "Varnomel converts between the units of a category as you type: pick a
category such as length, temperature or pressure, type a quantity into
the field of any of its units, and every other unit follows at once.
Units and factors live in an editable catalogue with a unit manager; an
instant calculator, three window skins and a tray icon come with it.
The interface is in Simplified Chinese.

The package also holds varnomel-cli, which gives the same conversions
and calculations on the command line.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_INSTALL_PREFIX /usr)
# Install with DESTDIR and the real prefix, so that the desktop entry names /usr/bin/varnomel and
# not the staging folder.
set(CPACK_SET_DESTDIR ON)
set(CPACK_STRIP_FILES ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${VARNOMEL_PACKAGE_MAINTAINER})
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${VARNOMEL_ABOUT_LINK_URL})
# The libraries come from the binaries (dpkg-shlibdeps). The HTTP client loads libcurl when its
# first request starts rather than linking it, and fonts are loaded by name at run time, so both
# are named here.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libcurl4, fonts-noto-cjk | fonts-wqy-microhei | fonts-wqy-zenhei")
# Qt's own texts (the fields' context menu) in Simplified Chinese; without them they stay English.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-translations-l10n")

include(CPack)
