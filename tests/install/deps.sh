#!/usr/bin/env bash
# What tools/deps asks for, on systems of other kinds, faked by a uname and
# a PATH of the test's own: a plain build asks for the compiler, CMake,
# Ninja, pkg-config and ncurses alone, in the words of the system's package
# manager, and the test tools only for make test; on Debian, a user who is
# not root, on Debian's usual PATH, has cupsd found in /usr/sbin.
set -euo pipefail
SOURCE=${1:?usage: deps.sh SOURCE_DIR}
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
fail() {
  echo "FAIL: $*" >&2
  exit 1
}

# A machine with no build tools at all: only what the script itself runs.
bin=$WORK/bin
mkdir "$bin"
for tool in bash env dirname cmp; do ln -s "$(command -v "$tool")" "$bin/"; done
fake() { printf '#!/bin/sh\n%s\n' "$2" >"$bin/$1" && chmod +x "$bin/$1"; }
fake id 'echo 1000'
# deps SYSTEM TARGET...: what tools/deps says there, and its status.
deps() {
  fake uname "echo $1"
  shift
  status=0
  said=$(env -i PATH="$bin" "$bin/bash" "$SOURCE/tools/deps" "$@" 2>&1) || status=$?
}

for case in "Darwin:brew install:cmake ninja pkgconf ncurses:googletest tmux" \
  "FreeBSD:sudo pkg install:cmake ninja pkgconf ncurses:googletest tmux"; do
  IFS=: read -r system install build tests <<<"$case"
  deps "$system"
  [[ $status -ne 0 ]] || fail "$system: a machine without the tools passed"
  grep -qF "Install them with: $install $build" <<<"$said" || fail "$system, make: $said"
  grep -qF "a C++20 compiler" <<<"$said" || fail "$system, make: no compiler named: $said"
  ! grep -qiE 'apt|googletest|tmux|unifont|fonttools|cups' <<<"$said" || fail "$system, make asks for more: $said"
  deps "$system" test
  grep -qF "$tests" <<<"$said" || fail "$system, make test: $said"
done

deps Linux
grep -qF "rlcalc needs:" <<<"$said" && ! grep -qF apt <<<"$said" || fail "Linux without apt: $said"
fake apt-get 'exit 1'
deps Linux
grep -qF "Install them with: sudo apt-get install g++ cmake ninja-build pkg-config libncurses-dev gzip" <<<"$said" ||
  fail "Debian, make: $said"

# This machine, as a user on Debian's PATH: cupsd, where Debian puts it, is found.
# (The user is the fake id's, so that nothing is installed.)
if [[ -x /usr/sbin/cupsd ]] && command -v apt-get >/dev/null; then
  mkdir "$WORK/user"
  mv "$bin/id" "$WORK/user/"
  said=$(env -i PATH="$WORK/user:/usr/local/bin:/usr/bin:/bin" "$SOURCE/tools/deps" windows-test 2>&1) || true
  ! grep -qF cups <<<"$said" || fail "cupsd in /usr/sbin is not found on a user's PATH: $said"
fi
echo "deps: ok"
