# The Debian package (./dev package: cpack -G DEB in build/): what the install rules put under /usr, its
# dependencies worked out by dpkg-shlibdeps from the libraries the binaries link, its version from project().
set(keyhole_maintainer "Keyhole maintainers <maintainers@users.noreply.c-seed-b75d30aa.example>")

# The package's copyright and changelog, where Debian keeps them.
# The changelog's date is the release's, in the RFC 5322 form Debian's changelogs take.
execute_process(COMMAND date -u -R -d "${KEYHOLE_RELEASE_DATE} 12:00:00"
  OUTPUT_VARIABLE KEYHOLE_CHANGELOG_DATE OUTPUT_STRIP_TRAILING_WHITESPACE)
configure_file(${CMAKE_SOURCE_DIR}/dist/changelog.in ${CMAKE_BINARY_DIR}/dist/changelog @ONLY)
find_program(GZIP gzip REQUIRED)
add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/dist/changelog.gz
  COMMAND ${GZIP} -9nkf ${CMAKE_BINARY_DIR}/dist/changelog
  DEPENDS ${CMAKE_BINARY_DIR}/dist/changelog
  VERBATIM)
add_custom_target(keyhole_changelog ALL DEPENDS ${CMAKE_BINARY_DIR}/dist/changelog.gz)
install(FILES ${CMAKE_SOURCE_DIR}/dist/copyright ${CMAKE_BINARY_DIR}/dist/changelog.gz
  DESTINATION ${CMAKE_INSTALL_DOCDIR})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME keyhole)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT ${keyhole_maintainer})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "point-and-click room-escape game")
set(CPACK_PACKAGE_DESCRIPTION "Keyhole is a point-and-click room-escape game. Pick a level, move through
its rooms, zoomed views and item close-ups, take items into the inventory and
drag them onto things, open code locks, tap-count locks, boards and doors, and
escape.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${keyhole_maintainer})
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# What no library link shows: the font the game writes its text in; the opener of walkthrough videos.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "xdg-utils")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)
