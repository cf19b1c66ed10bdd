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

# A command that ends without reading the report is a fault at the report's
# end, every time; one that reads it all is not.
for run in 1 2 3; do
  same_as_terminal '|exit 0' '|true'
  same_as_terminal '|rem' '|true'
  exe --printer '|more >nul' <<<"$one_report" >/dev/null || fail "|more: status $? (run $run)"
done

# Two programs appending 61 reports each to one file, two Windows runs and a
# Windows run beside a terminal run (whose lock Wine's must see): 122 whole
# reports.
many_reports=$'\n'
for _ in $(seq 60); do many_reports+=$'120\n10\n60\n.8\nY\nY\n'; done
many_reports+=$'120\n10\n60\n.8\nY\nN\n'
terminal() { (cd "$WORK" && "$NATIVE" "$@"); }
for other in exe terminal; do
  rm -f "$WORK/shared.txt"
  exe --printer shared.txt <<<"$many_reports" >/dev/null &
  $other --printer shared.txt <<<"$many_reports" >/dev/null || fail "shared file, $other: status $?"
  wait $! || fail "shared file, $other: the Windows run's status $?"
  whole=$(python3 -c 'import sys; r = open(sys.argv[1], "rb").read(); s = open(sys.argv[2], "rb").read()
print(s.count(r), len(s) == 122 * len(r))' "$FIXTURES/worked_example.report" "$WORK/shared.txt")
  [[ $whole == "122 True" ]] || fail "shared file, $other: whole reports, size right: $whole"
done

# A steady writer, another Windows run that takes the lock again as soon as
# it has let it go, does not keep a Windows run out: the three reports get
# their turns in the lock's queue. (Wine's server queues only its own
# programs' locks: against a terminal run's it looks again now and then.)
three_reports=$'\n120\n10\n60\n.8\nY\nY\n120\n10\n60\n.8\nY\nY\n120\n10\n60\n.8\nY\nN\n'
steady_reports=$'\n'
for _ in $(seq 1000); do steady_reports+=$'120\n10\n60\n.8\nY\nY\n'; done
steady_reports+=$'120\n10\n60\n.8\nY\nN\n'
rm -f "$WORK/steady.txt"
exe --printer steady.txt <<<"$steady_reports" >/dev/null 2>&1 &
steady=$!
until [[ $(stat -c %s "$WORK/steady.txt" 2>/dev/null || echo 0) -gt 100000 ]]; do sleep 0.05; done
set +e
exe --printer steady.txt <<<"$three_reports" >/dev/null 2>"$WORK/err"
status=$?
set -e
kill -0 $steady 2>/dev/null || fail "beside a steady writer: the steady writer ended before the test was done"
wait $steady || fail "the steady writer: status $?"
[[ $status == 0 && ! -s $WORK/err ]] || fail "beside a steady writer: status $status, stderr: $(cat "$WORK/err")"
whole=$(python3 -c 'import sys; print(open(sys.argv[2], "rb").read().count(open(sys.argv[1], "rb").read()))' \
  "$FIXTURES/worked_example.report" "$WORK/steady.txt")
[[ $whole == 1004 ]] || fail "beside a steady writer: $whole whole reports of 1004"

# A file removed or renamed between two reports: the second one creates it
# again under its name.
for away in rm mv; do
  rm -f "$WORK/between.txt" "$WORK/moved.txt"
  {
    printf '\n120\n10\n60\n.8\nY\nY\n'
    for _ in $(seq 200); do [[ -s $WORK/between.txt ]] && break; sleep 0.1; done
    if [[ $away == rm ]]; then rm "$WORK/between.txt"; else mv "$WORK/between.txt" "$WORK/moved.txt"; fi
    printf '120\n10\n60\n.8\nY\nN\n'
  } | exe --printer between.txt >/dev/null 2>"$WORK/err" || fail "file $away: status $?"
  [[ $(cat "$WORK/between.txt"; echo x) == "$report"x ]] || fail "file $away: the second report is lost"
  [[ ! -s $WORK/err ]] || fail "file $away: stderr: $(cat "$WORK/err")"
done

# A name that is no installed printer's and no file's either (no folder,
# drive or extension) is a file, named at the end; PRN with no default
# printer says why it is unavailable.
exe --printer 'HP LaserJet' <<<"$one_report" >/dev/null 2>"$WORK/err" || fail "HP LaserJet: status $?"
[[ $(lf "$WORK/err") == "rlcalc: the report went to HP LaserJet, a file: no printer of that name is installed" ]] ||
  fail "HP LaserJet: stderr: $(cat "$WORK/err")"
set +e
exe --printer PRN <<<"$one_report" >"$WORK/out" 2>"$WORK/err"
status=$?
set -e
[[ $status == 68 && $(lf "$WORK/err") == "rlcalc: printer PRN: there is no default printer" ]] ||
  fail "PRN: status $status, stderr: $(cat "$WORK/err")"

# The DOS device names are devices: NUL in its forms takes the report, no
# file is made, and nothing is said of a file at the end. The other names
# may be the machine's ports: they are only ever opened mapped to $WORK.
for name in nul NUL: Nul.txt; do
  exe --printer "$name" <<<"$one_report" >/dev/null 2>"$WORK/err" || fail "$name: status $?"
  [[ ! -s $WORK/err ]] || fail "$name: stderr: $(cat "$WORK/err")"
done
[[ -z $(find "$WORK" -iname 'nul*') ]] || fail "NUL made a file: $(find "$WORK" -iname 'nul*')"

# LPT9, mapped in this prefix to a path in $WORK (its registry's port and
# its link both), and run only once Wine's link for it is seen to lead
# there: never to a port of the machine.
map_lpt9() {
  wine reg add 'HKLM\Software\Wine\Ports' /v LPT9 /t REG_SZ /d "$1" /f >/dev/null 2>&1
  ln -sfn "$1" "$WINEPREFIX/dosdevices/lpt9"
  wine cmd /c exit >/dev/null 2>&1  # Wine's device manager takes the registry's port
  [[ $(readlink "$WINEPREFIX/dosdevices/lpt9") == "$1" ]] ||
    fail "LPT9 is not mapped to $1: $(readlink "$WINEPREFIX/dosdevices/lpt9")"
}
unmap_lpt9() {
  wine reg delete 'HKLM\Software\Wine\Ports' /v LPT9 /f >/dev/null 2>&1
  rm -f "$WINEPREFIX/dosdevices/lpt9"
}
trap 'unmap_lpt9; cleanup' EXIT
# A device that takes the report: a file stands for it.
: >"$WORK/port"
map_lpt9 "$WORK/port"
for name in LPT9 lpt9:; do
  exe --printer "$name" <<<"$one_report" >/dev/null 2>"$WORK/err" || fail "$name: status $?"
  [[ ! -s $WORK/err ]] || fail "$name: stderr: $(cat "$WORK/err")"
done
[[ $(cat "$WORK/port"; echo x) == "$report$report"x ]] || fail "LPT9: the device did not get the reports"
# A device that is not there is unavailable, and said to be no device.
map_lpt9 "$WORK/absent/port"
set +e
exe --printer LPT9 <<<"$one_report" >"$WORK/out" 2>"$WORK/err"
status=$?
set -e
[[ $status == 68 && $(lf "$WORK/err") == "rlcalc: cannot open the device LPT9: no such device" ]] ||
  fail "missing LPT9: status $status, stderr: $(cat "$WORK/err")"
unmap_lpt9
trap cleanup EXIT

# An empty command in RLCALC_PRINTER is refused as on the command line.
for edition in "wine $EXE" "$NATIVE"; do
  set +e
  (cd "$WORK" && RLCALC_PRINTER='| ' $edition </dev/null >/dev/null 2>"$WORK/err")
  status=$?
  set -e
  [[ $status == 2 && $(lf "$WORK/err") == "rlcalc: RLCALC_PRINTER needs a COMMAND after '|'" ]] ||
    fail "RLCALC_PRINTER='| ' (${edition%% *}): status $status, stderr: $(cat "$WORK/err")"
done
# Ctrl-C in the console while a print command runs ends the wait at once, as
# a break: *Break*, status 130, the command ended.
start_pane bash -c "wine '$EXE' --quiet --printer '|ping -n 30 127.0.0.1 >NUL' 2>'$WORK/err'"
keys Enter
answer "ENTER AC RMS VOLTAGE? " 120
answer "ENTER AC RMS CURRENT? " 10
answer "ENTER OPERATING FREQUENCY IN HERTZ? " 60
answer "ENTER DESIRED POWER FACTOR (<=1)? " .8
answer "WOULD YOU LIKE A PRINTOUT (Y OR N)? " Y
wait_for "ANOTHER CALCULATION? (Y OR N)? "
keys C-c
wait_for "*Break*"
keys x
wait_status 130
[[ $(lf "$WORK/err") == "rlcalc: printer command 'ping -n 30 127.0.0.1 >NUL' was ended by a break" ]] ||
  fail "break in the print wait: stderr: $(cat "$WORK/err")"
echo "printers: all pass"
