#!/usr/bin/env bash
# SIGTERM on a real terminal ends the way plain mode does: the session unwinds,
# the terminal is handed back with the last lines in view, the printer is
# closed, and what it had to say comes on stderr after the hand-back, below
# those lines.
set -euo pipefail
source "$(dirname "$0")/lib/session.bash"

PRINTER='|cat >/dev/null; exit 1'
start_rlcalc
keys Enter
answer "ENTER AC RMS VOLTAGE? " 120
answer "ENTER AC RMS CURRENT? " 10
answer "ENTER OPERATING FREQUENCY IN HERTZ? " 60
answer "ENTER DESIRED POWER FACTOR (<=1)? " .8
answer "WOULD YOU LIKE A PRINTOUT (Y OR N)? " Y
wait_for "ANOTHER CALCULATION? (Y OR N)? "
kill -TERM "$(rlcalc_pid)"
wait_end 143

message="rlcalc: printer command 'cat >/dev/null; exit 1' exited with status 1"
wait_for "$message"
rows=$(screen)
question=$(grep -nxF 'ANOTHER CALCULATION? (Y OR N)?' <<<"$rows" | cut -d: -f1)
said=$(grep -nxF "$message" <<<"$rows" | cut -d: -f1)
[[ -n $question && $said -gt $question ]] ||
  fail "the printer's message is not below the dialogue's last lines"
