#!/usr/bin/env bash
# The versions a build gives, by cmake/version.cmake in a project of its own
# and a real git repository: snapshots sort as Debian compares versions (by
# time, a child above its parent within a second, all below the release they
# lead to), the tagged commit is the release itself, and a source archive's
# RELEASE wins over the git of a repository it is put in.
set -euo pipefail
SOURCE=${1:?usage: version.sh SOURCE_DIR}
command -v dpkg >/dev/null && command -v git >/dev/null || exit 77
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
fail() {
  echo "FAIL: $*" >&2
  exit 1
}

tree=$WORK/tree
mkdir "$tree"
project() {
  cat >"$tree/CMakeLists.txt" <<CMAKE
cmake_minimum_required(VERSION 3.25)
project(rlcalc VERSION $1 LANGUAGES NONE)
include("$SOURCE/cmake/version.cmake")
file(WRITE "\${PROJECT_BINARY_DIR}/version" "\${RLCALC_VERSION}")
CMAKE
}
version() {
  rm -rf "$WORK/build"
  cmake -S "$tree" -B "$WORK/build" >/dev/null
  cat "$WORK/build/version"
}
commit() {
  echo "$1" >>"$tree/log"
  git -C "$tree" add -A
  GIT_COMMITTER_DATE="$1" GIT_AUTHOR_DATE="$1" git -C "$tree" commit -q -m "$1"
}
sorts() {
  dpkg --compare-versions "$1" lt "$2" || fail "$1 does not sort below $2"
}

project 1.2
[[ $(version) == 1.2 ]] || fail "outside git: $(version)"

export GIT_CONFIG_GLOBAL=/dev/null GIT_CONFIG_NOSYSTEM=1
git -C "$tree" init -q
git -C "$tree" config user.name test
git -C "$tree" config user.email test@example.com
# Two commits in one second, as a rebase makes them, the next one a day on.
commit '2026-12-25T23:59:59Z'
first=$(version)
[[ $first =~ ^1\.2~git20261225\.1\.[0-9a-f]{7}$ ]] || fail "a snapshot is $first"
commit '2026-12-25T23:59:59Z'
second=$(version)
commit '2026-12-26T00:00:01+05:00'
third=$(version)
[[ $third == 1.2~git20261225.* ]] || fail "the day is not UTC's: $third"
commit '2026-12-26T09:00:00Z'
fourth=$(version)
sorts "$first" "$second"
sorts "$second" "$third"
sorts "$third" "$fourth"
sorts "$fourth" 1.2

git -C "$tree" tag v1.2
[[ $(version) == 1.2 ]] || fail "the tagged commit is $(version)"
commit '2026-12-27T09:00:00Z'
after=$(version)
[[ $after == 1.2+git* ]] || fail "after the tag: $after"
sorts 1.2 "$after"
project 1.3
commit '2026-12-28T09:00:00Z'
next=$(version)
sorts "$after" "$next"
sorts "$next" 1.3

# A source archive imported into a repository of its own.
printf '%s\n' "$second" 'Fri, 25 Dec 2026 23:59:59 +0000' 1798243199 >"$tree/RELEASE"
commit '2027-01-02T09:00:00Z'
[[ $(version) == "$second" ]] || fail "with RELEASE in another repository: $(version)"
echo "versions: $first < $second < $third < $fourth < 1.2 < $after < $next < 1.3"
