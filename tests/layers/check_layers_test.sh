#!/usr/bin/env bash
# The layer check on a small tree of its own: a use against the layers is
# named with its place, and a tree without one passes.
set -euo pipefail
check=$(dirname "$0")/check_layers.py
tree=$(mktemp -d)
trap 'rm -rf "$tree"' EXIT
mkdir -p "$tree"/{arith,core/numbers,core/input,consoles/plain,consoles/terminal,frame/entry}
echo 'foreach(folder arith core consoles frame)' >"$tree/CMakeLists.txt"
echo 'foreach(folder input numbers)' >"$tree/core/CMakeLists.txt"
echo 'rlcalc_library(core_numbers SOURCES format.cpp DEPENDS arith)' >"$tree/core/numbers/CMakeLists.txt"
echo 'rlcalc_program(posix rlcalc main.cpp)' >"$tree/frame/entry/CMakeLists.txt"
echo '#include "core/numbers/format.h"' >"$tree/core/input/line_input.cpp"
echo '#include "frame/session.h"' >"$tree/frame/entry/main.cpp"
python3 "$check" "$tree"

expect_fault() {  # file, its text, the fault named
  printf '%s\n' "$2" >"$tree/$1"
  if out=$(python3 "$check" "$tree"); then
    echo "not refused: $1: $2" >&2
    exit 1
  fi
  [[ "$out" == *"$3"* ]] || { echo "expected '$3', got: $out" >&2; exit 1; }
  rm "$tree/$1"
}
expect_fault core/numbers/parse.cpp '#include "core/input/line_input.h"' \
  'core/numbers/parse.cpp:1: includes core/input/line_input.h, of core/input, above core/numbers'
expect_fault arith/single.h '  #include "consoles/plain/plain_console.h"' 'arith/single.h:1: includes'
expect_fault consoles/plain/keys.cpp '#include "consoles/terminal/terminal.h"' \
  'of consoles/terminal, above consoles/plain'
expect_fault frame/session.cpp '#include "frame/entry/main.h"' 'of frame/entry, above frame'
expect_fault consoles/plain/CMakeLists.txt 'add_custom_command(DEPENDS $<TARGET_FILE:rlcalc>)' \
  'consoles/plain/CMakeLists.txt:1: uses rlcalc, of frame/entry, above consoles/plain'
echo "layer check: ok"
