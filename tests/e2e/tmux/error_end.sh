#!/usr/bin/env bash
# A current of 0: the error report, exit status 11, the terminal handed back
# with the report left in view.
set -euo pipefail
source "$(dirname "$0")/lib/session.bash"

start_rlcalc
keys Enter
answer "ENTER AC RMS VOLTAGE? " 120
answer "ENTER AC RMS CURRENT? " 0
answer "ENTER OPERATING FREQUENCY IN HERTZ? " 60
answer "ENTER DESIRED POWER FACTOR (<=1)? " .8
wait_end 11
screen | grep -qE '^Division by zero at address [0-9A-F]{4}:[0-9A-F]{4}$' ||
  fail "error report not left in view"
