#!/usr/bin/env bash
# Editing keys typed into a real terminal reach the line editor as its codes:
# the screen row and the accepted answers show what each key did.
set -euo pipefail
source "$(dirname "$0")/lib/session.bash"
source "$(dirname "$0")/lib/line_keys.bash"

start_rlcalc
record_output
keys Enter
CURRENT_ENTER=KPEnter  # the keypad's Enter accepts the line too
type_line_keys
# Insert mode showed the block cursor.
wait_output $'\e[2 q'

wait_for "THE REQUIRED RESISTOR VALUE IS  1.2  OHMS AT  120  WATTS"
answer "WOULD YOU LIKE A PRINTOUT (Y OR N)? " N
answer "ANOTHER CALCULATION? (Y OR N)? " N
wait_end 0
wait_output $'\e[0 q'
