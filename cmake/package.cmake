# What `cmake --install` puts beside the program and its man page, and the
# Debian package that CPack makes of it (`make package`).

# Installs a gzip -9n copy of a file of the build (no name or time stamp in
# it, so the same input gives the same bytes), as Debian wants man pages and
# change logs.
function(rlcalc_install_compressed file destination)
  add_custom_command(OUTPUT ${file}.gz COMMAND gzip -9 --no-name --keep --force ${file}
                     DEPENDS ${file} VERBATIM)
  get_filename_component(name ${file} NAME)
  add_custom_target(compress_${name} ALL DEPENDS ${file}.gz)
  install(FILES ${file}.gz DESTINATION ${destination})
endfunction()

set(RLCALC_PACKAGE_MAINTAINER "The rlcalc developers <maintainers@rlcalc.example>" CACHE STRING
    "The Maintainer of the Debian package")
option(RLCALC_DEBIAN_FLAGS "Compile and link with Debian's hardening flags, as the package is" OFF)
set(RLCALC_WEB_EDITION "${PROJECT_SOURCE_DIR}/build-web/rlcalc.html" CACHE FILEPATH
    "The browser edition; installed as share/rlcalc/rlcalc.html when it has been built")

if(RLCALC_DEBIAN_FLAGS)
  foreach(kind CPPFLAGS CXXFLAGS LDFLAGS)
    execute_process(COMMAND ${CMAKE_COMMAND} -E env DEB_BUILD_MAINT_OPTIONS=hardening=+all
                            dpkg-buildflags --get ${kind}
                    WORKING_DIRECTORY ${PROJECT_SOURCE_DIR} OUTPUT_VARIABLE flags
                    OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
    separate_arguments(flags UNIX_COMMAND "${flags}")
    if(kind STREQUAL LDFLAGS)
      add_link_options(${flags})
    else()
      add_compile_options(${flags})
    endif()
  endforeach()
endif()

# Debian wants the licence as a machine-readable copyright file; it is made
# from LICENSE so that the text exists once.
file(READ ${PROJECT_SOURCE_DIR}/LICENSE licence)
string(STRIP "${licence}" licence)
# RLCALC_COPYRIGHT, the licence's line that names its holders, is also the
# Windows edition's LegalCopyright.
string(REGEX MATCH "Copyright \\(c\\) ([^\n]*)" RLCALC_COPYRIGHT "${licence}")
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
# The README's pictures and documents, where its links find them.
file(GLOB docs ${PROJECT_SOURCE_DIR}/docs/*.png ${PROJECT_SOURCE_DIR}/docs/*.md)
install(FILES ${docs} DESTINATION ${CMAKE_INSTALL_DOCDIR}/docs)

# A package whose version has no Debian revision is a native one, and its
# change log is changelog.gz; it names the version it was built as.
file(CONFIGURE OUTPUT ${PROJECT_BINARY_DIR}/changelog @ONLY CONTENT [[
rlcalc (@RLCALC_VERSION@) unstable; urgency=medium

  * rlcalc @RLCALC_VERSION@.

 -- @RLCALC_PACKAGE_MAINTAINER@  @RLCALC_VERSION_DATE@
]])
rlcalc_install_compressed(${PROJECT_BINARY_DIR}/changelog ${CMAKE_INSTALL_DOCDIR})

# The browser edition is built apart (emscripten, in build-web/). It goes in
# when it has been built by the time of the install, whatever the order of
# the builds; without it nothing is installed, not even its folder.
# Beside the page go the files that install it as an app when it is served.
install(CODE "
  if(EXISTS \"${RLCALC_WEB_EDITION}\")
    get_filename_component(web_dir \"${RLCALC_WEB_EDITION}\" DIRECTORY)
    file(INSTALL \"${RLCALC_WEB_EDITION}\" RENAME rlcalc.html
         DESTINATION \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_DATADIR}/rlcalc\")
    foreach(app_file rlcalc.webmanifest rlcalc-sw.js rlcalc-192.png rlcalc-512.png)
      file(INSTALL \"\${web_dir}/\${app_file}\"
           DESTINATION \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_DATADIR}/rlcalc\")
    endforeach()
  endif()")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_VERSION ${RLCALC_VERSION})
set(CPACK_PACKAGE_CONTACT ${RLCALC_PACKAGE_MAINTAINER})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "size the resistor and inductor of an AC series circuit")
set(CPACK_PACKAGE_DESCRIPTION [[
rlcalc asks for the RMS voltage, the RMS current, the frequency and the
power factor an AC series circuit should have, and shows the resistor and
the reactance needed (ohms), the inductor that gives that reactance
(millihenrys) and the real power in the resistor (watts). On request it
prints a report of the calculation to a file, a print command such as lp,
or a printer device.

In a terminal it shows a blue 80x25 text screen. When its input or output
is not a terminal, it reads the answers from standard input and writes a
plain-text transcript, so it can be scripted.]])
set(CPACK_STRIP_FILES ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION electronics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
include(CPack)
