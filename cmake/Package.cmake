# The Debian package, built by CPack from what cmake/Install.cmake installs (scripts/package.sh
# runs it). Depends is worked out by dpkg-shlibdeps from the programs' shared libraries, so it
# follows whatever Qt and QCustomPlot the build linked.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME kavrel-zezir)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DIRECTORY ${CMAKE_BINARY_DIR}/package)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(KAVREL_PACKAGE_MAINTAINER "KAVREL-Zezir project <maintainers@kavrel-zezir.org>"
    CACHE STRING "Maintainer named in the Debian package")
set(CPACK_PACKAGE_CONTACT "${KAVREL_PACKAGE_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "set-up and monitoring of KAVREL-Series optical line sensors")
# Debian's description lines stay within 80 columns, the leading blank the control file adds
# included.
set(CPACK_PACKAGE_DESCRIPTION
    "KAVREL-Zezir connects to a KAVREL-Series optical line sensor over RS-232\n\
or TCP, reads and writes its two configurations, edits its parameters and\n\
teach table, teaches new rows and shows its results, intensity profile and\n\
spectrum live.\n\
\n\
The package also holds kavrel-sim, a sensor simulator for training, demos\n\
and testing scripts, and kavrelctl, a command-line tool for scripts and\n\
production lines.")
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://kavrel-zezir.org/")

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION electronics)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)

include(CPack)
