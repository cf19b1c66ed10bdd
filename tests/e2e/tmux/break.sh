#!/usr/bin/env bash
# A break ends the program with "*Break*" and exit status 130, whether Ctrl-C
# is typed or SIGINT comes from outside, and the terminal is handed back.
set -euo pipefail
source "$(dirname "$0")/lib/session.bash"

start_rlcalc
keys Enter
wait_for "ENTER AC RMS VOLTAGE? "
keys 12 C-c
wait_end 130
screen | grep -qx 'ENTER AC RMS VOLTAGE? 12' || fail "prompt row not left in view"
screen | grep -qx '\*Break\*' || fail "no break report"

start_rlcalc
keys Enter
wait_for "ENTER AC RMS VOLTAGE? "
kill -INT "$(rlcalc_pid)"
wait_end 130
screen | grep -qx '\*Break\*' || fail "no break report after SIGINT"

# Without an alternate screen (TERM=linux) the screen stays as it was at the
# break, and the shell goes on below it.
start_rlcalc TERM=linux
keys Enter
wait_for "ENTER AC RMS VOLTAGE? "
keys 12 C-c
wait_end 130
[[ $(row 9) == 'ENTER AC RMS VOLTAGE? 12' && $(row 10) == '*Break*' ]] ||
  fail "screen not left as it was"
[[ $(pane '#{cursor_y}') == 10 ]] || fail "shell not below the break report"
[[ $(row 11) == bash* ]] || fail "the shell does not start at the row's first column: '$(row 11)'"
