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

# The manual pages compressed and the copyright file; the Debian package also names who made it
# and where it is published (scripts/package gives both), and with them gets the changelog and the
# AppStream entry. All made from the sources whenever CMake configures (a changed source file
# configures again).
set(ORBIDANE_PACKAGE_MAINTAINER "" CACHE STRING "The package's Maintainer field, NAME <ADDRESS>")
set(ORBIDANE_HOMEPAGE "" CACHE STRING "The https:// address the release is published at, ending in /")
set(deb_files ${PROJECT_BINARY_DIR}/deb-files)
set(identity "")
if(ORBIDANE_PACKAGE_MAINTAINER OR ORBIDANE_HOMEPAGE)
  set(identity --maintainer ${ORBIDANE_PACKAGE_MAINTAINER} --homepage ${ORBIDANE_HOMEPAGE})
endif()
execute_process(COMMAND git -C ${PROJECT_SOURCE_DIR} log -1 --format=%ct OUTPUT_VARIABLE commit_time
                OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
if(NOT commit_time)
  # Outside a git checkout (a source tarball): now, or SOURCE_DATE_EPOCH, which TIMESTAMP honours.
  string(TIMESTAMP commit_time "%s" UTC)
endif()
file(REMOVE_RECURSE ${deb_files})
execute_process(COMMAND ${PROJECT_SOURCE_DIR}/packaging/deb-files --out ${deb_files} --version ${PROJECT_VERSION}
                        --time ${commit_time} ${identity} RESULT_VARIABLE made)
if(NOT made EQUAL 0)
  message(FATAL_ERROR "packaging/deb-files failed (see above)")
endif()
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/CHANGELOG.md
  ${PROJECT_SOURCE_DIR}/packaging/orbidane.6 ${PROJECT_SOURCE_DIR}/packaging/orbidane-capture.6
  ${PROJECT_SOURCE_DIR}/packaging/copyright ${PROJECT_SOURCE_DIR}/packaging/metainfo.xml.in
  ${PROJECT_SOURCE_DIR}/packaging/deb-files)
install(FILES ${deb_files}/orbidane.6.gz ${deb_files}/orbidane-capture.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
file(GLOB package_docs ${deb_files}/copyright ${deb_files}/changelog.gz)
install(FILES ${package_docs} DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/orbidane)
file(GLOB metainfo ${deb_files}/*.metainfo.xml)
if(metainfo)
  install(FILES ${metainfo} DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
endif()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME orbidane)
set(CPACK_PACKAGE_VENDOR "Orbidane developers")
set(CPACK_PACKAGE_CONTACT "${ORBIDANE_PACKAGE_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${ORBIDANE_HOMEPAGE}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "eight-minute real-time audiovisual demo")
# Lines of the control file's extended description (at most 80 characters each).
set(CPACK_PACKAGE_DESCRIPTION "Ray-marched fractals, tunnels, metaballs, light rays, lens effects and picture
slides, driven by a clock and a music track; with a capture tool for stills
and videos.
.
Photosensitivity warning: parts of the demo flash quickly, which may trigger
seizures in people with photosensitive epilepsy; --gentle holds the picture
below the flash thresholds.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# Section 6 of the manual is games and demos, but the package holds a capture tool too and keeps
# its programs in /usr/bin, so not the games section.
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_STRIP_FILES ON)
# Dependencies from the shared libraries the programs link (dpkg-shlibdeps).
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# SDL loads the GL and EGL libraries at run time, so the shared-library dependencies cannot see
# them or the driver behind them (Mesa's, or a vendor's GLX). The capture tool's video mode runs
# ffmpeg; the loading screen's font is Liberation Sans.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libgl1, libegl1, libgl1-mesa-dri | libglx-vendor, fonts-liberation")
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "ffmpeg")
include(CPack)
