#!/usr/bin/env bash
# SIGTERM on a real terminal ends the way plain mode does: the session unwinds,
# the terminal is handed back with the last lines in view, the printer is
# closed, and what it had to say comes on stderr after the hand-back, below
# those lines. Here the signal comes while the program waits for the print
# job of the report, which never ends by itself.
set -euo pipefail
source "$(dirname "$0")/lib/session.bash"

PRINTER='|sleep 30'
at_print_wait
kill -TERM "$(rlcalc_pid)"
wait_end 143

message="rlcalc: printer command 'sleep 30' was ended because rlcalc got signal 15"
wait_for "$message"
rows=$(screen)
question=$(grep -nxF 'WOULD YOU LIKE A PRINTOUT (Y OR N)? Y' <<<"$rows" | cut -d: -f1)
said=$(grep -nxF "$message" <<<"$rows" | cut -d: -f1)
[[ -n $question && $said -gt $question ]] ||
  fail "the printer's message is not below the dialogue's last lines"
