# `cpack -G DEB` in a build tree: a Debian package of what `cmake --install` lays out, under /usr,
# with the libraries it links named by dpkg-shlibdeps and the fonts it draws with as dependencies.
set(CPACK_PACKAGE_NAME critterlanes)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The Critter Lanes developers")
set(CRITTER_CONTACT "The Critter Lanes developers <dev@critterlanes.github.io>" CACHE STRING
    "Who answers for the package (its Maintainer field)")
set(CPACK_PACKAGE_CONTACT ${CRITTER_CONTACT})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "lane-defence game with animals and monsters")
string(CONCAT CPACK_PACKAGE_DESCRIPTION
       "Place animal units on a field of five lanes and nine columns, paying\n"
       "with the gold that falls from the sky, and hold off waves of monsters\n"
       "across 40 levels. Build a deck and buy extra slots and rare cards with\n"
       "the coins the monsters drop. Plays with the mouse, the keyboard alone\n"
       "or a gamepad.")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${CRITTER_HOMEPAGE_URL})
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core, fonts-noto-color-emoji")
# Folders 0755 and files 0644 whatever the umask of the build (lintian checks both).
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ
    GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
# The program goes to /usr/games, where Debian keeps games.
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/deb_layout.cmake)
include(CPack)
