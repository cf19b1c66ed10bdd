#!/usr/bin/env bash
# The table mode at a terminal: each row typed is answered as soon as Enter
# ends it, the CSV header with the first, a bad row named on stderr beside
# its row; the end of input ends the table with the status of a bad row.
set -euo pipefail
source "$(dirname "$0")/lib/session.bash"

# Wide enough for the header on one row.
COLUMNS_AT_START=120
START_TEXT="" start_command "$RLCALC" --table
# Typed once the program runs, not to the shell before it.
for _ in $(seq "$WAIT_TENTHS"); do
  [[ -s $WORK/pid ]] && break
  sleep 0.1
done
[[ -s $WORK/pid ]] || fail "the program did not start"
keys "120,10,60,.8" Enter
wait_for "1,120,10,60,.8,9.6,7.2,19.09,960,,"
screen | grep -qx "line,voltage,current,frequency,power_factor,resistor_ohms,reactance_ohms,inductor_mh,power_watts,error,code" ||
  fail "no CSV header before the first row"
keys "120,0,60,.8" Enter
wait_for "2,120,0,60,.8,,,,,Division by zero at address 0E4F:0167,11"
wait_for "(standard input):2: Division by zero at address 0E4F:0167"
keys "230 2.5 50 .85" Enter
wait_for "3,230,2.5,50,.85,78.2,48.46,154.25,488.74,,"
keys C-d
wait_status 65
