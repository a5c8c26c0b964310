# A Debian package of the installed tree. scripts/build-deb configures a build for it (Debian's
# build flags, the binary in /usr/games) and runs `cpack -G DEB`.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME ${PROJECT_NAME})
set(CPACK_PACKAGE_VENDOR ${PLATTERUN_DEVELOPERS})
set(CPACK_PACKAGE_CONTACT ${PLATTERUN_CONTACT})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "arcade game: dodge the plates flying across the floor")
# CPack copies these lines as they are: they are wrapped here, under 80 columns.
set(CPACK_PACKAGE_DESCRIPTION [[
A waiter carrying a plate walks a tiled restaurant floor and dodges the
plates of food that fly in diagonally, faster and faster. Every plate that
leaves the floor scores a point and is thrown in again, and one more joins
every two seconds; the first that touches the waiter ends the shift.

The game plays with the arrow keys or a gamepad, in a window or in full
screen, and keeps no files or settings.]])
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_PLATTERUN_PROGRAM ${CPACK_PACKAGING_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/platterun)
set(CPACK_PLATTERUN_STRIP ${CMAKE_STRIP})
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/StripLikeDebian.cmake)
# The game draws its Japanese text with a system font; it bundles none.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-ipafont-gothic | fonts-japanese-gothic")
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${PROJECT_HOMEPAGE_URL})
include(CPack)
