#!/usr/bin/env bash
# The zip as a Windows user gets it: one folder named after the release with
# the program, its README and the licence as CR LF text; the README opens
# with how to run the program; the exe carries its icon and names its
# maker and copyright.
set -euo pipefail
source "$(dirname "$0")/lib.bash"

version=$(exe --version | tr -d '\r') || fail "--version: exit status $?"
version=${version#rlcalc }
zip=$(dirname "$EXE")/rlcalc-$version-windows-x64.zip
[[ -f $zip ]] || fail "no $zip"
entries=$(unzip -Z1 "$zip")
expected="rlcalc-$version/LICENSE.txt
rlcalc-$version/README.txt
rlcalc-$version/rlcalc.exe"
[[ $entries == "$expected" ]] || fail "the zip holds: $entries"

unzip -q "$zip" -d "$WORK/unpacked"
folder=$WORK/unpacked/rlcalc-$version
cmp -s "$folder/rlcalc.exe" "$EXE" || fail "the zip's exe is not the one built"
for text in README.txt LICENSE.txt; do
  crlf_only "$folder/$text" || fail "$text has a line that does not end in CR LF"
done
readme=$(lf "$folder/README.txt")
[[ $(sed -n 1p <<<"$readme") == "rlcalc $version for Windows" ]] || fail "README.txt's title"
first_heading=$(grep -m1 -B1 -- '^---' <<<"$readme" | head -1)
[[ $first_heading == "Running it" ]] || fail "README.txt's first section is $first_heading"
for words in rlcalc.exe PowerShell double-click Alt-Enter PRN '|command' '$LASTEXITCODE' \
  'MIT License' "$(grep -m1 '^Copyright' "$(dirname "$0")/../../LICENSE")"; do
  grep -qF -- "$words" <<<"$readme" || fail "README.txt does not say $words"
done
! grep -qE 'make |`|docs/|\.png' <<<"$readme" || fail "README.txt speaks of the build or the repository"

resources=$(wrestool -l "$EXE")
grep -q 'type=group_icon' <<<"$resources" || fail "the exe has no group icon: $resources"
strings=$(wrestool -x --raw --type=version "$EXE" | iconv -f UTF-16LE -t UTF-8 -c | tr '\0' '\n')
grep -q 'CompanyName' <<<"$strings" || fail "no CompanyName in the version resource"
grep -qF "$(grep -m1 '^Copyright' "$(dirname "$0")/../../LICENSE")" <<<"$strings" ||
  fail "no LegalCopyright from LICENSE in the version resource"
echo "delivery: ok"
