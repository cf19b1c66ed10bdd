#!/usr/bin/env bash
# What the README shows of a run is what the program does: the pipe's
# example gives the transcript it shows, and the table of digits the
# values it says are shown.
set -euo pipefail
RLCALC=${1:?usage: readme.sh RLCALC SOURCE_DIR}
README=${2:?usage: readme.sh RLCALC SOURCE_DIR}/README.md
fail() {
  echo "FAIL: $*" >&2
  exit 1
}

# The example: its command, and the transcript's end shown after it.
command=$(grep -m1 -E "^    printf '.*' \| rlcalc " "$README") || fail "no pipe example in the README"
input=$(sed -E "s/^    printf '([^']*)'.*/\1/" <<<"$command")
options=$(sed -E "s/.*\| rlcalc //" <<<"$command")
shown=$(sed -n '/^## Scripting/,/^## /p' "$README" |
  awk '/ends with$/ { block = 1; next } block && /^[^ ]/ { exit } block { sub(/^    /, ""); print }' |
  sed -e '/./,$!d')
[[ -n $shown ]] || fail "no transcript shown after the pipe example"
# shellcheck disable=SC2086 # the options as the README words them
transcript=$(printf "$input" | "$RLCALC" $options)
[[ $transcript == *"$shown" ]] || fail "the pipe example's transcript does not end as the README shows: $(diff <(echo "$shown") <(tail -n "$(wc -l <<<"$shown")" <<<"$transcript"))"

# The digits: | V, A, Hz, PF | R x ohms, P y W | or | L z mH |.
rows=$(sed -n '/^## The digits/,/^## /p' "$README" | grep -E '^ *\| -?[0-9.]+, ' || true)
[[ -n $rows ]] || fail "no table of digits in the README"
while IFS='|' read -r _ inputs values _; do
  IFS=', ' read -r volts amps hertz factor <<<"$inputs"
  out=$(printf '\n%s\n%s\n%s\n%s\nN\nN\n' "$volts" "$amps" "$hertz" "$factor" | "$RLCALC" --printer none)
  read -r r p < <(sed -nE 's/.*RESISTOR VALUE IS +(-?[0-9.]+) +OHMS AT +(-?[0-9.]+) +WATTS.*/\1 \2/p' <<<"$out")
  l=$(sed -nE 's/^ +(-?[0-9.]+) +mHENRYS.*/\1/p' <<<"$out")
  for value in $(grep -oE '[RLP] -?[0-9.]+' <<<"$values" | tr ' ' '='); do
    name=${value%%=*} expected=${value#*=}
    case $name in R) got=$r ;; P) got=$p ;; L) got=$l ;; esac
    # The screen writes 0.45 as .45.
    [[ $got == "${expected#0}" || $got == "$expected" ]] ||
      fail "for $inputs the README says $name $expected, the program shows $got"
  done
done <<<"$rows"
echo "readme: the pipe example and $(wc -l <<<"$rows") rows of digits as the program shows them"
