#!/usr/bin/env bash
# The zip as a Windows user gets it: one folder named after the release with
# the program, its README and the licence as CR LF text; the README, for
# one who has never used a terminal, opens with what the program does,
# names the folder the zip unpacks to, explains every exit code the help
# lists and speaks no Unix; the exe carries its icon, with small images
# drawn for their size, and names its maker and copyright.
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
[[ $first_heading == "What it does" ]] || fail "README.txt's first section is $first_heading"
# Its words as they read, across the ends of lines.
flat=$(sed -E 's/^ +//' <<<"$readme" | tr '\n' ' ')
for words in "rlcalc-$version" rlcalc.exe PowerShell double-click PRESS 'ENTER AC RMS VOLTAGE? 120' \
  '19.09  mHENRYS' 'Windows 10' 'Windows protected your PC' 'Microsoft Print to PDF' PRN \
  '$LASTEXITCODE' '%ERRORLEVEL%' 'MIT License' "$(grep -m1 '^Copyright' "$(dirname "$0")/../../LICENSE")"; do
  grep -qF -- "$words" <<<"$flat" || fail "README.txt does not say $words"
done
! grep -qE 'make |`|docs/|\.png' <<<"$readme" || fail "README.txt speaks of the build or the repository"
unix=$({
  grep -oiwE 'POSIX|plain mode|terminal edition|fcntl|flock|cifs|nobrl|Samba|WT_SESSION|hang-?up|stdin|stdout|stderr|Unix|Linux|shell' <<<"$flat"
  grep -owE 'SIG[A-Z]+' <<<"$flat"
} | sort -u | tr '\n' ' ') || true
[[ -z $unix ]] || fail "README.txt speaks Unix: $unix"
# Every exit code the help lists has its line, with its meaning.
codes=$(exe /? | tr -d '\r' | tr '\n' ' ' | grep -oE 'error report \([0-9, ]+\)' | grep -oE '[0-9]+')
[[ -n $codes ]] || fail "the help lists no error codes"
for code in 0 $codes 1 2 129 130; do
  grep -qE "^ *$code   [^ ]" <<<"$readme" || fail "README.txt does not explain the exit code $code"
done

resources=$(wrestool -l "$EXE")
grep -q 'type=group_icon' <<<"$resources" || fail "the exe has no group icon: $resources"
# The 16 and 32 px images are drawn in the icon's three colours; one scaled
# down from a larger image would blend them.
wrestool -x --type=group_icon -o "$WORK/rlcalc.ico" "$EXE"
mkdir "$WORK/icons"
icotool -x -o "$WORK/icons" "$WORK/rlcalc.ico"
for size in 16 32; do
  image=$(echo "$WORK"/icons/*_"$size"x"$size"x*.png)
  [[ -f $image ]] || fail "the icon has no $size px image"
  colours=$(convert "$image" -format %k info:)
  [[ $colours == 3 ]] || fail "the $size px icon has $colours colours, not its three"
done
strings=$(wrestool -x --raw --type=version "$EXE" | iconv -f UTF-16LE -t UTF-8 -c | tr '\0' '\n')
grep -q 'CompanyName' <<<"$strings" || fail "no CompanyName in the version resource"
grep -qF "$(grep -m1 '^Copyright' "$(dirname "$0")/../../LICENSE")" <<<"$strings" ||
  fail "no LegalCopyright from LICENSE in the version resource"
echo "delivery: ok"
