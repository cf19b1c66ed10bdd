# RLCALC_VERSION: the one version that --version, the man page and the
# package show. It is the project's version; a build from any commit but the
# release's tag (v1.2) adds the commit it was built from: 1.2+g1a2b3c4.
# A release's source archive holds RELEASE, the version, date and time
# of the commit it was made from (tools/release), and gives the same; outside
# a git checkout and without that file it is the project's version alone.

set(RLCALC_VERSION ${PROJECT_VERSION})
# RLCALC_VERSION_DATE: when that version was made (RFC 2822), for the
# package's change log, and RLCALC_VERSION_EPOCH, the same in seconds, for
# the times in archives: the commit's date, else now (or SOURCE_DATE_EPOCH).
string(TIMESTAMP RLCALC_VERSION_DATE "%a, %d %b %Y %H:%M:%S +0000" UTC)
string(TIMESTAMP RLCALC_VERSION_EPOCH "%s" UTC)

find_package(Git QUIET)
if(GIT_FOUND)
  execute_process(COMMAND ${GIT_EXECUTABLE} rev-parse --show-toplevel
                  WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
                  RESULT_VARIABLE failed OUTPUT_VARIABLE toplevel ERROR_QUIET
                  OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(NOT failed)
    file(REAL_PATH ${PROJECT_SOURCE_DIR} source_dir)
    file(REAL_PATH ${toplevel} toplevel)
  endif()
endif()

if(DEFINED source_dir AND toplevel STREQUAL source_dir)
  execute_process(COMMAND ${GIT_EXECUTABLE} log -1 --format=%h%n%cD%n%ct --abbrev=7
                  WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
                  RESULT_VARIABLE no_commit OUTPUT_VARIABLE lines ERROR_QUIET
                  OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(NOT no_commit)
    string(REPLACE "\n" ";" lines "${lines}")
    list(GET lines 0 commit)
    list(GET lines 1 RLCALC_VERSION_DATE)
    list(GET lines 2 RLCALC_VERSION_EPOCH)
  endif()
elseif(EXISTS ${PROJECT_SOURCE_DIR}/RELEASE)
  file(STRINGS ${PROJECT_SOURCE_DIR}/RELEASE lines)
  list(GET lines 0 RLCALC_VERSION)
  list(GET lines 1 RLCALC_VERSION_DATE)
  list(GET lines 2 RLCALC_VERSION_EPOCH)
endif()

if(commit)
  execute_process(COMMAND ${GIT_EXECUTABLE} describe --tags --exact-match --match v${PROJECT_VERSION}
                          HEAD
                  WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
                  RESULT_VARIABLE not_the_release OUTPUT_QUIET ERROR_QUIET)
  if(not_the_release)
    string(APPEND RLCALC_VERSION "+g${commit}")
  endif()

  # A commit, a checkout or a reset rewrites one of these files, and the
  # build then configures again by itself, so the version never goes stale.
  execute_process(COMMAND ${GIT_EXECUTABLE} symbolic-ref -q HEAD
                  WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
                  OUTPUT_VARIABLE branch ERROR_QUIET OUTPUT_STRIP_TRAILING_WHITESPACE)
  set(git_paths)
  foreach(name HEAD logs/HEAD ${branch})
    list(APPEND git_paths --git-path ${name})
  endforeach()
  execute_process(COMMAND ${GIT_EXECUTABLE} rev-parse ${git_paths}
                  WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
                  OUTPUT_VARIABLE state_files ERROR_QUIET OUTPUT_STRIP_TRAILING_WHITESPACE)
  string(REPLACE "\n" ";" state_files "${state_files}")
  foreach(file IN LISTS state_files)
    cmake_path(ABSOLUTE_PATH file BASE_DIRECTORY ${PROJECT_SOURCE_DIR})
    if(EXISTS ${file})
      set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${file})
    endif()
  endforeach()
endif()

message(STATUS "rlcalc version ${RLCALC_VERSION}")
