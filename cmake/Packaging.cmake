# A Debian package of the installed tree: `cpack -G DEB` in a build folder.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME platterun)
set(CPACK_PACKAGE_VENDOR "The Platterun developers")
set(CPACK_PACKAGE_CONTACT "The Platterun developers <platterun@users.noreply.github.com>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "arcade game: dodge the plates flying across the floor")
set(CPACK_PACKAGE_DESCRIPTION
    "A waiter carrying a plate walks a tiled restaurant floor and dodges plates of food that fly in diagonally and speed up as they go. One more plate joins every two seconds; the first that touches the waiter ends the game.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The game draws its Japanese text with a system font; it bundles none.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-ipafont-gothic | fonts-japanese-gothic")
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://github.com/platterun/platterun")
include(CPack)
