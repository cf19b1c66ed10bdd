# RLCALC_VERSION: the one version that --version, the man page and the
# package show. It is the project's version; a build from any commit but the
# release's tag (v1.2) adds the commit it was built from: 1.2+g1a2b3c4.
# Outside a git checkout of this tree (a source archive) it is the project's
# version alone.

set(RLCALC_VERSION ${PROJECT_VERSION})

find_package(Git QUIET)
if(GIT_FOUND)
  execute_process(COMMAND ${GIT_EXECUTABLE} rev-parse --show-toplevel --short HEAD
                  WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
                  RESULT_VARIABLE failed OUTPUT_VARIABLE lines ERROR_QUIET
                  OUTPUT_STRIP_TRAILING_WHITESPACE)
  string(REPLACE "\n" ";" lines "${lines}")
  list(LENGTH lines line_count)
  if(NOT failed AND line_count EQUAL 2)
    list(GET lines 0 toplevel)
    list(GET lines 1 commit)
    file(REAL_PATH ${PROJECT_SOURCE_DIR} source_dir)
    file(REAL_PATH ${toplevel} toplevel)
  endif()
endif()

if(commit AND toplevel STREQUAL source_dir)
  execute_process(COMMAND ${GIT_EXECUTABLE} describe --exact-match --match v${PROJECT_VERSION}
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
