# What `cmake --install` puts beside the program and its man page, and the
# Debian package that CPack makes of it (`make package`).

set(RLCALC_PACKAGE_MAINTAINER "The rlcalc developers <maintainers@rlcalc.example>" CACHE STRING
    "The Maintainer of the Debian package")
set(RLCALC_WEB_EDITION "${PROJECT_SOURCE_DIR}/build-web/rlcalc.html" CACHE FILEPATH
    "The browser edition; installed as share/rlcalc/rlcalc.html when it has been built")

# Debian wants the licence as a machine-readable copyright file; it is made
# from LICENSE so that the text exists once.
file(READ ${PROJECT_SOURCE_DIR}/LICENSE licence)
string(STRIP "${licence}" licence)
string(REGEX MATCH "Copyright \\(c\\) ([^\n]*)" _ "${licence}")
set(holders "${CMAKE_MATCH_1}")
string(REPLACE "\n" "\n " licence " ${licence}")
string(REPLACE "\n \n" "\n .\n" licence "${licence}")
file(CONFIGURE OUTPUT ${PROJECT_BINARY_DIR}/copyright @ONLY CONTENT [[
Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/
Upstream-Name: rlcalc

Files: *
Copyright: @holders@
License: Expat
@licence@
]])

install(FILES README.md LICENSE ${PROJECT_BINARY_DIR}/copyright DESTINATION ${CMAKE_INSTALL_DOCDIR})
# The browser edition is built apart (emscripten, build-web/); whatever has
# been built by the time of the install goes in, and nothing is missed if not.
install(FILES ${RLCALC_WEB_EDITION} DESTINATION ${CMAKE_INSTALL_DATADIR}/rlcalc OPTIONAL)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_VERSION ${RLCALC_VERSION})
set(CPACK_PACKAGE_CONTACT ${RLCALC_PACKAGE_MAINTAINER})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "size the resistor and inductor of an AC series circuit")
set(CPACK_PACKAGE_DESCRIPTION
    "rlcalc asks for the RMS voltage, the RMS current, the frequency and the power \
factor an AC series circuit should have, and shows the resistor and the reactance \
needed (ohms), the inductor that gives that reactance (millihenrys) and the real \
power in the resistor (watts). On request it prints a report of the calculation to \
a file, a print command such as lp, or a printer device.

In a terminal it shows a blue 80x25 text screen. When its input or output is not a \
terminal, it reads the answers from standard input and writes a plain-text \
transcript, so it can be scripted.")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_STRIP_FILES ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION electronics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
include(CPack)
