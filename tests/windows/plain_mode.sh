#!/usr/bin/env bash
# Plain mode through pipes: every end-to-end fixture's transcript (CR LF line
# ends, LF restored for the comparison), its exit status, and answers that
# end in CR LF or LF alike; --help, --version and a bad command line.
set -euo pipefail
source "$(dirname "$0")/lib.bash"

while read -r name status; do
  set +e
  exe --printer none <"$FIXTURES/$name.in" >"$WORK/out" 2>"$WORK/err"
  got=$?
  set -e
  [[ $got == "$status" ]] || fail "$name: exit status $got, expected $status"
  crlf_only "$WORK/out" || fail "$name: a line of the transcript does not end in CR LF"
  cmp -s <(lf "$WORK/out") "$FIXTURES/$name.out" || fail "$name: transcript differs"
  [[ ! -s $WORK/err ]] || fail "$name: stderr: $(cat "$WORK/err")"
  # The same answers typed with CR LF.
  sed 's/$/\r/' "$FIXTURES/$name.in" | exe --printer none >"$WORK/crlf" 2>/dev/null || true
  cmp -s "$WORK/out" "$WORK/crlf" || fail "$name: CR LF answers give another transcript"
done <<'CASES'
worked_example 0
second_pass 0
refusals 0
power_factor_repeat 0
redo_overflow 0
division_by_zero 11
end_of_input 130
CASES

exe --help >"$WORK/help"
cmp -s <(lf "$WORK/help") <("$NATIVE" --help) || fail "--help differs from the terminal edition's"
exe --version >"$WORK/version"
[[ $(lf "$WORK/version") == "$("$NATIVE" --version)" ]] || fail "--version: $(cat "$WORK/version")"
set +e
exe --frobnicate >/dev/null 2>"$WORK/usage"
got=$?
set -e
[[ $got == 2 ]] || fail "a bad option: exit status $got, expected 2"
grep -q 'rlcalc: ' "$WORK/usage" || fail "a bad option: no message"
echo "plain mode: all fixtures pass"
