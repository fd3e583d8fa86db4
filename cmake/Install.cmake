# Installing the game: `cmake --install <build> --prefix PREFIX` puts
#   PREFIX/bin/worksite                                  the game
#   PREFIX/share/worksite/content/                       its content (scenes, templates, ...)
#   PREFIX/share/applications/worksite.desktop           the desktop menu entry
#   PREFIX/share/icons/hicolor/256x256/apps/worksite.png its icon (the game's logo)
# The game finds its content as ../share/worksite/content from its own folder
# (platform/core/Assets.h), so the prefix can be anywhere and moved as a whole.
# `cpack -G DEB` in the build folder packs the same tree as a Debian package.
include(GNUInstallDirs)

install(TARGETS worksite RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY ${PROJECT_SOURCE_DIR}/content/
        DESTINATION ${CMAKE_INSTALL_DATADIR}/worksite/content
        PATTERN "*.py" EXCLUDE)  # the texture generators stay in the checkout
install(FILES ${PROJECT_SOURCE_DIR}/app/desktop/worksite.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${PROJECT_SOURCE_DIR}/content/textures/logo.png
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/256x256/apps RENAME worksite.png)

set(CPACK_PACKAGE_NAME worksite)
set(CPACK_PACKAGE_VERSION 0.1.0)
set(CPACK_PACKAGE_VENDOR "Worksite")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "3D mission game: cranes, diggers and chores against the clock")
set(CPACK_PACKAGE_CONTACT "Worksite developers <developers@worksite.invalid>")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
# The shared libraries the game links, found by dpkg-shlibdeps (package dpkg-dev), and
# the font every text is drawn in, which the game reads from the system's font folder.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core")
include(CPack)
