#!/usr/bin/env bash
# The printers: a file (appended, one report a job, byte for byte), none, the
# default report file, and a command through cmd.exe, with a failing and a
# stuck command. Each fault ends as the terminal edition's does: the same
# transcript, status and message.
set -euo pipefail
source "$(dirname "$0")/lib.bash"

one_report=$'\n120\n10\n60\n.8\nY\nN\n'
two_reports=$'\n120\n10\n60\n.8\nY\nY\n120\n10\n60\n.8\nY\nN\n'
report=$(cat "$FIXTURES/worked_example.report"; echo x)
report=${report%x}

exe --printer reports.txt <<<"$two_reports" >/dev/null || fail "file printer: exit status $?"
[[ $(cat "$WORK/reports.txt"; echo x) == "$report$report"x ]] || fail "file printer: reports differ"
exe --printer reports.txt <<<"$one_report" >/dev/null || fail "file printer: exit status $?"
[[ $(cat "$WORK/reports.txt"; echo x) == "$report$report$report"x ]] ||
  fail "file printer: the third report was not appended"

# The default without a Windows printer: rlcalc-report.txt, named on stderr.
env -u RLCALC_PRINTER bash -c "cd '$WORK' && wine '$EXE'" <<<"$one_report" >/dev/null 2>"$WORK/err"
[[ $(lf "$WORK/err") == "rlcalc: the report went to rlcalc-report.txt" ]] ||
  fail "default printer: stderr: $(cat "$WORK/err")"
[[ $(cat "$WORK/rlcalc-report.txt"; echo x) == "$report"x ]] || fail "default printer: report differs"
RLCALC_PRINTER=env.txt exe <<<"$one_report" >/dev/null
[[ -s $WORK/env.txt ]] || fail "RLCALC_PRINTER not taken"

# A command gets the report on its standard input.
exe --printer '|find "OHMS" > job.txt' <<<"$one_report" >/dev/null || fail "command: status $?"
[[ $(lf "$WORK/job.txt") == "$(grep OHMS "$FIXTURES/worked_example.report" | sed 's/\r$//')" ]] ||
  fail "command: job.txt: $(cat "$WORK/job.txt")"

# same_as_terminal TARGET NATIVE_TARGET [any]: transcript, status and stderr
# as the terminal edition's for the same fault; with "any", only the error
# and the status (a command gone at once is found at the byte that met it
# gone, whichever that was, or at the job's end).
same_as_terminal() {
  set +e
  exe --printer "$1" <<<"$one_report" >"$WORK/out" 2>"$WORK/err"
  local got=$?
  (cd "$WORK" && "$NATIVE" --printer "$2" <<<"$one_report" >"$WORK/native.out" 2>"$WORK/native.err")
  local expected=$?
  set -e
  [[ $got == "$expected" ]] || fail "$1: exit status $got, the terminal edition's $expected"
  local last=cat
  [[ ${3:-} == any ]] && last="sed -n \$s/address.*//p"
  cmp -s <(lf "$WORK/out" | $last) <($last "$WORK/native.out") || fail "$1: transcript differs: $(lf "$WORK/out" | tail -3)"
  local err
  err=$(lf "$WORK/err")
  err=${err//"${1#|}"/"${2#|}"}
  [[ $err == "$(cat "$WORK/native.err")" ]] ||
    fail "$1: stderr '$err', the terminal edition's '$(cat "$WORK/native.err")'"
}
same_as_terminal none none
same_as_terminal '|exit 3' '|exit 3' any
same_as_terminal '|find "OHMS" >nul & echo spooler says no>&2& exit 1' \
  '|cat >/dev/null; echo spooler says no >&2; exit 1'
# A command that does not finish is ended after the time limit (10 s).
same_as_terminal '|ping -n 60 127.0.0.1 >nul' '|sleep 60'
echo "printers: all pass"
