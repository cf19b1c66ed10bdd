# The Windows edition: rlcalc.exe, one file that needs no DLL but Windows'
# own, with an icon and a version resource, and build-windows/rlcalc-VERSION-windows-x64.zip
# holding it with the README and the licence as CR LF text, in a folder
# rlcalc-VERSION.
# Stripped: the symbols are more than half the file, and no Windows tool reads them.
# No link time in the header, so that the same sources give the same bytes.
target_link_options(rlcalc PRIVATE -static -municode -s -Wl,--no-insert-timestamp)

string(REGEX MATCHALL "[0-9]+" numbers "${PROJECT_VERSION}")
list(APPEND numbers 0 0 0 0)
list(SUBLIST numbers 0 4 numbers)
list(JOIN numbers "," RLCALC_VERSION_NUMBERS)
# The icon is the page's, drawn at build time from the screen font.
find_program(SYSTEM_PYTHON python3 PATHS /usr/bin NO_DEFAULT_PATH REQUIRED)
set(RLCALC_FONT /usr/share/fonts/opentype/unifont/unifont.otf CACHE FILEPATH
    "The font the icon is drawn from (GNU Unifont)")
set(RLCALC_ICON ${PROJECT_BINARY_DIR}/rlcalc.ico)
add_custom_command(OUTPUT ${RLCALC_ICON}
                   COMMAND ${SYSTEM_PYTHON} ${PROJECT_SOURCE_DIR}/tools/windows-icon ${RLCALC_FONT}
                           ${RLCALC_ICON}
                   DEPENDS ${PROJECT_SOURCE_DIR}/tools/windows-icon
                           ${PROJECT_SOURCE_DIR}/web/make_page.py
                   VERBATIM)
configure_file(${PROJECT_SOURCE_DIR}/cmake/rlcalc.rc.in ${PROJECT_BINARY_DIR}/rlcalc.rc @ONLY)
set_source_files_properties(${PROJECT_BINARY_DIR}/rlcalc.rc PROPERTIES OBJECT_DEPENDS ${RLCALC_ICON})
enable_language(RC)
target_sources(rlcalc PRIVATE ${PROJECT_BINARY_DIR}/rlcalc.rc)

# The zip's README is the text written for Windows users, and its licence
# is LICENSE, both as CR LF text.
set(package_dir ${PROJECT_BINARY_DIR}/package)
set(readme ${package_dir}/README.txt)
set(licence ${package_dir}/LICENSE.txt)
add_custom_command(OUTPUT ${readme}
                   COMMAND ${SYSTEM_PYTHON} ${PROJECT_SOURCE_DIR}/tools/windows-readme
                           ${PROJECT_SOURCE_DIR}/tools/windows-readme.txt ${PROJECT_SOURCE_DIR}/LICENSE
                           ${RLCALC_VERSION} ${readme}
                   DEPENDS ${PROJECT_SOURCE_DIR}/tools/windows-readme
                           ${PROJECT_SOURCE_DIR}/tools/windows-readme.txt ${PROJECT_SOURCE_DIR}/LICENSE
                   VERBATIM)
add_custom_command(OUTPUT ${licence}
                   COMMAND ${CMAKE_COMMAND} -DINPUT=${PROJECT_SOURCE_DIR}/LICENSE
                           -DOUTPUT=${licence} -P ${PROJECT_SOURCE_DIR}/cmake/crlf.cmake
                   DEPENDS ${PROJECT_SOURCE_DIR}/LICENSE ${PROJECT_SOURCE_DIR}/cmake/crlf.cmake
                   VERBATIM)
set(package_files ${readme} ${licence})
set(zip ${PROJECT_BINARY_DIR}/rlcalc-${RLCALC_VERSION}-windows-x64.zip)
add_custom_command(OUTPUT ${zip}
                   COMMAND ${CMAKE_COMMAND} -DOUTPUT=${zip} -DFOLDER=rlcalc-${RLCALC_VERSION}
                           -DEPOCH=${RLCALC_VERSION_EPOCH}
                           "-DFILES=$<TARGET_FILE:rlcalc>;${package_files}"
                           -P ${PROJECT_SOURCE_DIR}/cmake/zip.cmake
                   DEPENDS rlcalc ${package_files} ${PROJECT_SOURCE_DIR}/cmake/zip.cmake
                   VERBATIM)
add_custom_target(windows_zip ALL DEPENDS ${zip})
