#!/usr/bin/env bash
# `make install` as a user runs it, into a fresh PREFIX and staged under a
# DESTDIR: what the README lists is put in place, its links find their
# pictures and documents, the man page names the version; `make uninstall`
# with the same DESTDIR (or none) removes what that install put in place,
# every file of it and the program's own folders, and nothing else.
# The records of the installs go to a folder of the test's own, so that
# those of the user's own installs from this build are kept.
set -euo pipefail
BUILD=${1:?usage: install.sh BUILD_DIR SOURCE_DIR}
SOURCE=${2:?usage: install.sh BUILD_DIR SOURCE_DIR}
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
fail() {
  echo "FAIL: $*" >&2
  exit 1
}
prefix=$WORK/prefix stage=$WORK/stage
# The build is this test's own; make's `all` is taken as done.
run_make() {
  env -u MAKEFLAGS -u MAKELEVEL -u MFLAGS -u DESTDIR \
    make --no-print-directory -C "$SOURCE" -o all BUILD="$BUILD" INSTALLED="$WORK/installed" \
    PREFIX="$prefix" "$@" >"$WORK/make.log" 2>&1 || {
    [[ -n ${QUIET:-} ]] || cat "$WORK/make.log" >&2
    return 1
  }
}
files() { (cd "$1" 2>/dev/null && find . -type f | sort); }

run_make install || fail "make install"
installing=$(sed -n '/^## Installing/,/^## [^I]/p' "$SOURCE/README.md")
for file in bin/rlcalc share/man/man1/rlcalc.1.gz share/doc/rlcalc/README.md \
  share/doc/rlcalc/LICENSE share/doc/rlcalc/copyright share/doc/rlcalc/changelog.gz; do
  [[ -f $prefix/$file ]] || fail "not installed: $file"
  name=${file##*/}
  [[ $file != share/doc/* ]] || grep -qF "${name%.md}" <<<"$installing" ||
    fail "the README does not say that $file is installed"
done
"$SOURCE/tools/check-readme-links" "$prefix/share/doc/rlcalc/README.md" || fail "the installed README's links"
! zcat "$prefix/share/man/man1/rlcalc.1.gz" | grep -qF '@' || fail "the man page is not configured"
! grep -qF '@' "$BUILD/rlcalc.1" || fail "build/rlcalc.1 is not configured"
installed=$(files "$prefix")

# The same install staged: uninstalling without DESTDIR takes the real one
# away and leaves the staged one; with it, the staged one.
run_make install DESTDIR="$stage" || fail "make install DESTDIR"
[[ $(files "$stage$prefix") == "$installed" ]] || fail "the staged install differs from the real one"
run_make uninstall || fail "make uninstall"
left=$(files "$prefix")
[[ -z $left ]] || fail "make uninstall left behind: $left"
[[ ! -e $prefix/share/doc/rlcalc && ! -e $prefix/share/rlcalc ]] || fail "the program's folders are left"
[[ -d $prefix/bin ]] || fail "make uninstall removed bin/, which is not the program's own"
[[ $(files "$stage$prefix") == "$installed" ]] || fail "make uninstall touched the staged install"
! QUIET=1 run_make uninstall || fail "a second make uninstall found something to remove"
grep -qF "make uninstall DESTDIR=$stage" "$WORK/make.log" || fail "nothing says how to undo the staged install"

run_make uninstall DESTDIR="$stage" || fail "make uninstall DESTDIR"
left=$(files "$stage")
[[ -z $left ]] || fail "make uninstall DESTDIR left behind: $left"
echo "install: $(wc -l <<<"$installed") files installed and removed, staged and not"
