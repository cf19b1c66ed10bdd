#!/usr/bin/env bash
# Ctrl-C typed while the program waits for a print job that does not end is a
# break at once: the job is ended, the break report shows, and the status is
# 130, long before the printer's time limit.
set -euo pipefail
source "$(dirname "$0")/lib/session.bash"

PRINTER='|sleep 30'
at_print_wait
keys C-c
wait_end 130
wait_for "*Break*"
pgrep -f '^sleep 30$' -P "$(rlcalc_pid)" >/dev/null 2>&1 && fail "the print job is still running"
true
