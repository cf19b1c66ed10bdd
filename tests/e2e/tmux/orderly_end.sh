#!/usr/bin/env bash
# A whole calculation on a real terminal: text in its columns, the dialogue's
# colours, and the terminal handed back with the last lines left in view.
set -euo pipefail
source "$(dirname "$0")/lib/session.bash"

start_rlcalc

[[ $(pane '#{alternate_on}') == 1 ]] || fail "the program is not on the alternate screen"
[[ $(pane '#{cursor_flag}') == 1 ]] || fail "cursor hidden while a question waits"
title=$(screen | grep -m1 -F '+====')
[[ $title =~ ^\ {17}\+=+\+$ ]] || fail "title box not at column 18: '$title'"

# Bright white on blue (xterm-256 colours 231 and 19), nowhere the default
# background.
colours=$(screen_with_attributes)
[[ $colours == *'48;5;19m'* && $colours == *'38;5;231m'* ]] ||
  fail "not white on blue: $(printf %q "$colours")"
! grep -qE $'\e\\[(0|49)m|;49m' <<<"$colours" || fail "default background on the screen"

keys Enter
answer_worked_example
wait_for "THE REQUIRED RESISTOR VALUE IS  9.6  OHMS AT  960  WATTS"
screen | grep -qx 'ENTER AC RMS VOLTAGE? 120' || fail "answer not after its prompt"
screen | grep -qx ' \{18\}19.09  mHENRYS' || fail "inductance not at column 19"
answer "WOULD YOU LIKE A PRINTOUT (Y OR N)? " N
answer "ANOTHER CALCULATION? (Y OR N)? " N
wait_end 0

# The normal screen keeps the dialogue's last lines, still in its colours.
screen | grep -qx 'GOODBYE' || fail "farewell line not left in view"
screen | grep -qF 'THE REQUIRED REACTIVE VALUE IS  7.2  OHMS' || fail "results not left in view"
[[ $(screen_with_attributes) == *'48;5;19m'*GOODBYE* ]] || fail "rows left without their colours"
