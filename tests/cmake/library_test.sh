#!/usr/bin/env bash
# rlcalc_library on a project of its own: a library with sources for other
# systems only stops the configuring, unless its SYSTEMS leave this one out.
set -euo pipefail
top=$(cd "$(dirname "$0")/../.." && pwd)
project=$(mktemp -d)
trap 'rm -rf "$project"' EXIT
touch "$project/a.cpp"

configure() {  # the library's call
  cat >"$project/CMakeLists.txt" <<CMAKE
cmake_minimum_required(VERSION 3.25)
project(library_test LANGUAGES CXX)
set(PROJECT_SOURCE_DIR $top)
set(RLCALC_SYSTEM posix)
include($top/cmake/library.cmake)
$1
CMAKE
  rm -rf "$project/build"
  cmake -S "$project" -B "$project/build" -G Ninja >"$project/log" 2>&1
}

configure 'rlcalc_library(windows_only WINDOWS a.cpp)' && { echo "a library with no posix sources was configured" >&2; exit 1; }
grep -q "windows_only has no sources for posix" "$project/log" || { cat "$project/log" >&2; exit 1; }
configure 'rlcalc_library(windows_only SYSTEMS windows WINDOWS a.cpp)' || { cat "$project/log" >&2; exit 1; }
configure 'rlcalc_library(both SOURCES a.cpp WINDOWS a.cpp)
rlcalc_library(headers DEPENDS both)' || { cat "$project/log" >&2; exit 1; }
echo "rlcalc_library: ok"
