# The Debian package: `cpack -G DEB` in a build folder (scripts/package.sh configures one for it).
set(CPACK_PACKAGE_NAME orbedit)
set(CPACK_PACKAGE_VENDOR "The orbedit developers")
set(CPACK_PACKAGE_CONTACT "The orbedit developers <orbedit@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "editor for the channel lists of satellite receivers")
set(CPACK_PACKAGE_HOMEPAGE_URL ${ORBEDIT_HOMEPAGE})
set(CPACK_STRIP_FILES ON)
set(CPACK_GENERATOR DEB)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION video)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The long description, after the summary line; CPack indents its lines and marks the blank one for the control
# file.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "orbedit opens the channel file (.zcn) of a family of digital satellite
receivers: satellites, transponders, channels and five favourite lists.
Browse and edit it, arrange the favourites by drag and drop, merge in an
update file or a channel-list package, convert between receiver models,
clean out dead channels, print lists, and move the file to and from the
receiver over a serial cable.

The package holds the editor, orbedit-cli (the same commands for scripts)
and orbedit-stb-sim (an emulated receiver for trying transfers).")
# The libraries the programs link come from dpkg-shlibdeps; Qt's platform plugins are loaded at run time, so
# the one that draws on an X11 or Wayland desktop is named here.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-wayland")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)

include(CPack)
