# The Windows edition: rlcalc.exe, one file that needs no DLL but Windows'
# own, with a version resource, and build-windows/rlcalc-VERSION-windows-x64.zip
# holding it with the README and the licence as CR LF text, in a folder
# rlcalc-VERSION.
# Stripped: the symbols are more than half the file, and no Windows tool reads them.
# No link time in the header, so that the same sources give the same bytes.
target_link_options(rlcalc PRIVATE -static -municode -s -Wl,--no-insert-timestamp)

string(REGEX MATCHALL "[0-9]+" numbers "${PROJECT_VERSION}")
list(APPEND numbers 0 0 0 0)
list(SUBLIST numbers 0 4 numbers)
list(JOIN numbers "," RLCALC_VERSION_NUMBERS)
configure_file(${PROJECT_SOURCE_DIR}/cmake/rlcalc.rc.in ${PROJECT_BINARY_DIR}/rlcalc.rc @ONLY)
enable_language(RC)
target_sources(rlcalc PRIVATE ${PROJECT_BINARY_DIR}/rlcalc.rc)

set(package_dir ${PROJECT_BINARY_DIR}/package)
set(package_files)
foreach(name README LICENSE)
  set(output ${package_dir}/${name}.txt)
  set(source ${PROJECT_SOURCE_DIR}/${name})
  if(name STREQUAL README)
    string(APPEND source .md)
  endif()
  add_custom_command(OUTPUT ${output}
                     COMMAND ${CMAKE_COMMAND} -DINPUT=${source}
                             -DOUTPUT=${output} -P ${PROJECT_SOURCE_DIR}/cmake/crlf.cmake
                     DEPENDS ${source} ${PROJECT_SOURCE_DIR}/cmake/crlf.cmake
                     VERBATIM)
  list(APPEND package_files ${output})
endforeach()
set(zip ${PROJECT_BINARY_DIR}/rlcalc-${RLCALC_VERSION}-windows-x64.zip)
add_custom_command(OUTPUT ${zip}
                   COMMAND ${CMAKE_COMMAND} -DOUTPUT=${zip} -DFOLDER=rlcalc-${RLCALC_VERSION}
                           -DEPOCH=${RLCALC_VERSION_EPOCH}
                           "-DFILES=$<TARGET_FILE:rlcalc>;${package_files}"
                           -P ${PROJECT_SOURCE_DIR}/cmake/zip.cmake
                   DEPENDS rlcalc ${package_files} ${PROJECT_SOURCE_DIR}/cmake/zip.cmake
                   VERBATIM)
add_custom_target(windows_zip ALL DEPENDS ${zip})
