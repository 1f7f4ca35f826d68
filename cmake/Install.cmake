# What `cmake --install` puts under the prefix, and the Debian package CPack makes of the same
# tree: the two programs, the demo's files, a desktop entry with its icon, and the manual pages.
include(GNUInstallDirs)

install(TARGETS orbidane orbidane-capture RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# The program finds them from its own folder as ../share/orbidane/resources.
set(extras "")
foreach(extra IN LISTS ORBIDANE_RESOURCE_EXTRAS)
  list(APPEND extras PATTERN "${extra}" EXCLUDE)
endforeach()
install(DIRECTORY ${ORBIDANE_RESOURCES_DIR}/ DESTINATION ${CMAKE_INSTALL_DATADIR}/orbidane/resources ${extras})
install(FILES packaging/orbidane.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${ORBIDANE_ICON} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/256x256/apps)
install(FILES packaging/orbidane.6 packaging/orbidane-capture.6 DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME orbidane)
set(CPACK_PACKAGE_VENDOR "Orbidane developers")
set(CPACK_PACKAGE_CONTACT "Orbidane developers <orbidane@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "eight-minute real-time audiovisual demo")
set(CPACK_PACKAGE_DESCRIPTION
    "Ray-marched fractals, tunnels, metaballs, light rays, lens effects and picture slides, driven by a clock and a music track; with a capture tool for stills and videos.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
# Dependencies from the shared libraries the programs link (dpkg-shlibdeps).
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The capture tool's video mode runs ffmpeg; the loading screen's font is Liberation Sans.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-liberation")
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "ffmpeg")
include(CPack)
