# RLCALC_VERSION: the one version that --version, the man page and the
# package show, as Debian compares versions:
# - A release's source archive holds RELEASE, the version, date and time of
#   the commit it was made from (tools/release). It wins, also when the tree
#   has been put in a git repository of its own.
# - In the project's git checkout, the commit tagged v1.2 (the project's
#   version) is 1.2. Any other commit is a snapshot of the release it leads
#   to, 1.2~git20261225.412.66e27f3: the commit's day (UTC), the number of
#   commits in its history, and the commit. Snapshots sort by day, a child
#   above its parent on the same day, and every one below 1.2 itself. A
#   commit after the tag, before the project's version names the next
#   release, is 1.2+git..., above 1.2.
# - Elsewhere it is the project's version alone.

set(RLCALC_VERSION ${PROJECT_VERSION})
# RLCALC_VERSION_DATE: when that version was made (RFC 2822), for the
# package's change log, and RLCALC_VERSION_EPOCH, the same in seconds, for
# the times in archives: the commit's date, else now (or SOURCE_DATE_EPOCH).
string(TIMESTAMP RLCALC_VERSION_DATE "%a, %d %b %Y %H:%M:%S +0000" UTC)
string(TIMESTAMP RLCALC_VERSION_EPOCH "%s" UTC)

if(EXISTS ${PROJECT_SOURCE_DIR}/RELEASE)
  file(STRINGS ${PROJECT_SOURCE_DIR}/RELEASE lines)
  list(GET lines 0 RLCALC_VERSION)
  list(GET lines 1 RLCALC_VERSION_DATE)
  list(GET lines 2 RLCALC_VERSION_EPOCH)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/RELEASE)
else()
  find_package(Git QUIET)
endif()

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
  execute_process(COMMAND ${CMAKE_COMMAND} -E env TZ=UTC
                          ${GIT_EXECUTABLE} log -1 --format=%h%n%cD%n%ct%n%cd
                          --date=format-local:%Y%m%d --abbrev=7
                  WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
                  RESULT_VARIABLE no_commit OUTPUT_VARIABLE lines ERROR_QUIET
                  OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(NOT no_commit)
    string(REPLACE "\n" ";" lines "${lines}")
    list(GET lines 0 commit)
    list(GET lines 1 RLCALC_VERSION_DATE)
    list(GET lines 2 RLCALC_VERSION_EPOCH)
    list(GET lines 3 day)
  endif()
endif()

if(commit)
  set(tag v${PROJECT_VERSION})
  execute_process(COMMAND ${GIT_EXECUTABLE} describe --tags --exact-match --match ${tag} HEAD
                  WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
                  RESULT_VARIABLE not_the_release OUTPUT_QUIET ERROR_QUIET)
  if(not_the_release)
    execute_process(COMMAND ${GIT_EXECUTABLE} rev-list --count HEAD
                    WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
                    OUTPUT_VARIABLE count OUTPUT_STRIP_TRAILING_WHITESPACE)
    execute_process(COMMAND ${GIT_EXECUTABLE} merge-base --is-ancestor ${tag} HEAD
                    WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
                    RESULT_VARIABLE before_the_release OUTPUT_QUIET ERROR_QUIET)
    if(before_the_release)
      set(side "~")
    else()
      set(side "+")
    endif()
    string(APPEND RLCALC_VERSION "${side}git${day}.${count}.${commit}")
  endif()

  # A commit, a checkout, a reset or a tag rewrites one of these files, and
  # the build then configures again by itself, so the version never goes
  # stale.
  execute_process(COMMAND ${GIT_EXECUTABLE} symbolic-ref -q HEAD
                  WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
                  OUTPUT_VARIABLE branch ERROR_QUIET OUTPUT_STRIP_TRAILING_WHITESPACE)
  set(git_paths)
  foreach(name HEAD logs/HEAD ${branch} refs/tags packed-refs)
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
