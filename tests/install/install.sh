#!/usr/bin/env bash
# An install into a fresh prefix puts in place what the README lists, with a
# man page that names the version; the uninstall script then takes every
# file of it away again, and the program's own folders.
set -euo pipefail
BUILD=${1:?usage: install.sh BUILD_DIR SOURCE_DIR}
SOURCE=${2:?usage: install.sh BUILD_DIR SOURCE_DIR}
PREFIX=$(mktemp -d)
trap 'rm -rf "$PREFIX"' EXIT
fail() {
  echo "FAIL: $*" >&2
  exit 1
}

# A component of its own keeps the manifest of a real install as it is.
cmake --install "$BUILD" --prefix "$PREFIX" --component Unspecified >/dev/null
manifest="$BUILD/install_manifest_Unspecified.txt"
installing=$(sed -n '/^## Installing/,/^## [^I]/p' "$SOURCE/README.md")
for file in bin/rlcalc share/man/man1/rlcalc.1.gz share/doc/rlcalc/README.md \
  share/doc/rlcalc/LICENSE share/doc/rlcalc/copyright share/doc/rlcalc/changelog.gz; do
  [[ -f $PREFIX/$file ]] || fail "not installed: $file"
  name=${file##*/}
  [[ $file != share/doc/* ]] || grep -qF "${name%.md}" <<<"$installing" ||
    fail "the README does not say that $file is installed"
done
! zcat "$PREFIX/share/man/man1/rlcalc.1.gz" | grep -qF '@' || fail "the man page is not configured"
! grep -qF '@' "$BUILD/rlcalc.1" || fail "build/rlcalc.1 is not configured"

cmake -DMANIFEST="$manifest" -P "$SOURCE/cmake/uninstall.cmake" >/dev/null
left=$(find "$PREFIX" -type f)
[[ -z $left ]] || fail "left behind: $left"
[[ ! -e $PREFIX/share/doc/rlcalc ]] || fail "share/doc/rlcalc left behind"
