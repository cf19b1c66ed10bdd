#!/usr/bin/env bash
# Plain mode through pipes: every end-to-end fixture's transcript (CR LF line
# ends, LF restored for the comparison), its exit status, and answers that
# end in CR LF or LF alike; a reader that leaves; --help, --version and a bad
# command line.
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

# Characters the screen cannot show, and bytes that are not UTF-8, stand in
# as a block each, so the answer is asked again; a NUL is ignored. The
# transcripts are the terminal edition's.
for answer in '1\xe2\x82\xac2' '\xd9\xa3' '1\xff\xfe2' '12\x000'; do
  printf "\n$answer\n" >"$WORK/unshowable.in"
  exe --printer none <"$WORK/unshowable.in" >"$WORK/out" 2>/dev/null || true
  "$NATIVE" --printer none <"$WORK/unshowable.in" >"$WORK/native" 2>/dev/null || true
  cmp -s <(lf "$WORK/out") "$WORK/native" || fail "the answer $answer: the transcripts differ"
done
printf '\n1\xe2\x82\xac2\n' | exe --printer none >"$WORK/out" 2>/dev/null || true
[[ $(lf "$WORK/out" | grep -A1 -xF 'ENTER AC RMS VOLTAGE? 1■2' | tail -1) == "?Redo from start" ]] ||
  fail "1€2 is not asked again: $(lf "$WORK/out" | grep -F VOLTAGE)"

# Each question is out before the program waits for its answer: a script
# that answers only once it sees the question is not left waiting.
wait_in_transcript() {
  for _ in $(seq 200); do
    grep -qF -- "$1" "$WORK/asked" 2>/dev/null && return 0
    sleep 0.1
  done
  echo "never asked: $1" >"$WORK/unasked"
  return 1
}
rm -f "$WORK/unasked"
{
  wait_in_transcript "CONTINUE?" && echo
  wait_in_transcript "VOLTAGE?" && echo 120
} | exe --printer none >"$WORK/asked" 2>&1 || true
[[ ! -s $WORK/unasked ]] || fail "$(cat "$WORK/unasked") before the program waited"

# A break (kill -INT, which Wine passes on as Ctrl-C) while the program
# waits for input that does not come: *Break* at once, status 130.
rm -f "$WORK/unasked"
set +e
{
  if wait_in_transcript "CONTINUE?"; then
    kill -INT "$(pgrep -f "^$EXE --printer none --quiet$")"
    wait_in_transcript "*Break*" || true
  fi
} | {
  exe --printer none --quiet >"$WORK/asked" 2>&1
  echo $? >"$WORK/status"
}
set -e
[[ ! -s $WORK/unasked ]] || fail "a break while waiting for input: $(cat "$WORK/unasked")"
[[ $(cat "$WORK/status") == 130 ]] || fail "a break while waiting: exit status $(cat "$WORK/status")"

# A reader that leaves while the answers come slowly: the next write fails.
set +e
{
  sleep 2
  echo
  sleep 2
  echo 120
} | { exe --printer none 2>"$WORK/err"; echo $? >"$WORK/status"; } | head -c 10 >/dev/null
set -e
[[ $(cat "$WORK/status") == 1 ]] || fail "a reader that left slow answers: exit status $(cat "$WORK/status")"

# A reader that leaves the pipe: the broken pipe's reason, status 1.
{ echo; yes x | head -100000 || true; } >"$WORK/redo.in"
set +e
{ exe --printer none <"$WORK/redo.in" 2>"$WORK/err"; echo $? >"$WORK/status"; } | head -c 10 >/dev/null
set -e
[[ $(cat "$WORK/status") == 1 ]] || fail "a reader that left: exit status $(cat "$WORK/status")"
[[ $(lf "$WORK/err") == "rlcalc: write error: Broken pipe" ]] ||
  fail "a reader that left: stderr: $(cat "$WORK/err")"

# The environment is read as Unicode: a report file named in RLCALC_PRINTER
# with letters that no ANSI code page has all of gets its report.
mkdir -p "$WORK/ümlaut-ñ-日本"
RLCALC_PRINTER="ümlaut-ñ-日本/env é.txt" exe <<<$'\n120\n10\n60\n.8\nY\nN\n' >/dev/null 2>"$WORK/err" ||
  fail "RLCALC_PRINTER with a Unicode path: exit status $?, stderr: $(cat "$WORK/err")"
cmp -s "$WORK/ümlaut-ñ-日本/env é.txt" "$FIXTURES/worked_example.report" ||
  fail "RLCALC_PRINTER with a Unicode path: the report differs or is missing"

# The help is the terminal edition's where the two work alike, and Windows'
# own where they do not.
exe --help >"$WORK/help"
crlf_only "$WORK/help" || fail "a line of --help does not end in CR LF"
for shared in "Options:" "  -q, --quiet       no sound." "Keys while typing an answer:" \
  "  RLCALC_PRINTER  the default TARGET, as for --printer, which wins."; do
  grep -qxF -- "$shared" <(lf "$WORK/help") || fail "--help lacks: $shared"
  grep -qxF -- "$shared" <("$NATIVE" --help) || fail "the terminal edition's --help lacks: $shared"
done
for windows in "cmd.exe" "PRN" "Ctrl-Break" "129"; do
  grep -qF -- "$windows" "$WORK/help" || fail "--help does not mention $windows"
done
for posix in "/bin/sh" "|lp" "TERM" "TSTP" "SIGPIPE" "141"; do
  ! grep -qF -- "$posix" "$WORK/help" || fail "--help mentions $posix, which Windows has not"
done
grep -qF "NO_COLOR" "$WORK/help" || fail "--help does not mention NO_COLOR"
grep -qF "cannot be made 80 columns wide gets a 40-column" "$WORK/help" ||
  fail "--help does not say when the screen has 40 columns"
exe '/?' >"$WORK/slash-help" || fail "/?: exit status $?"
cmp -s "$WORK/help" "$WORK/slash-help" || fail "/? is not the help"
exe --version >"$WORK/version"
[[ $(lf "$WORK/version") == "$("$NATIVE" --version)" ]] || fail "--version: $(cat "$WORK/version")"
set +e
exe --frobnicate >/dev/null 2>"$WORK/usage"
got=$?
set -e
[[ $got == 2 ]] || fail "a bad option: exit status $got, expected 2"
grep -q 'rlcalc: ' "$WORK/usage" || fail "a bad option: no message"
echo "plain mode: all fixtures pass"
