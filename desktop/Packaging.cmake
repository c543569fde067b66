# The Debian package: cpack -G DEB in the build folder writes
# bdsmapeditor_<version>_<arch>.deb. Its library dependencies come from
# dpkg-shlibdeps; the data files need no package of their own.

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME bdsmapeditor)
set(CPACK_PACKAGE_VENDOR "Brigadon map editor developers")
set(CPACK_PACKAGE_CONTACT "Brigadon map editor developers <${BDS_CONTACT_EMAIL}>")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "battle map editor for the Brigadon tactics games")
# One string from several pieces: a list would join them with ";", and no
# ";" may be removed afterwards, since the text has its own.
string(CONCAT CPACK_DEBIAN_PACKAGE_DESCRIPTION
  "A desktop editor for the square-grid battle maps of the Brigadon series of\n"
  "turn-based tactics games: terrain, buildings, extras and the units of five\n"
  "armies drawn cell by cell, the native map format and three legacy ones,\n"
  "map status reports and screenshots. The bdsmap tool inspects, converts,\n"
  "renders and previews map files without a display; file managers show map\n"
  "previews through it.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${PROJECT_HOMEPAGE_URL}")
# The message boxes' icons (dialog-question and its siblings) come from this
# theme; dpkg-shlibdeps adds the libraries.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "adwaita-icon-theme")
# GTK draws parts of its theme from SVG pictures.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "librsvg2-common")
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
# cpack builds what the package holds, and only that, on every core, before
# it installs (installing no longer builds the tests and benchmarks first).
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY TRUE)
cmake_host_system_information(RESULT _cores QUERY NUMBER_OF_LOGICAL_CORES)
set(CPACK_INSTALL_COMMANDS
  "${CMAKE_COMMAND} --build ${PROJECT_BINARY_DIR} --parallel ${_cores} --target bdsmapeditor bdsmap bdsicons bdsdocs bdscatalogs")
include(CPack)
