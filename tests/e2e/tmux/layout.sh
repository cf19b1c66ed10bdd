#!/usr/bin/env bash
# The 80x25 screen in a larger terminal sits in the middle of the border
# colour, in a smaller one it is cut to what fits, and every resize redraws
# it. A terminal narrower than 80 columns at start-up gets the 40-column
# screen.
set -euo pipefail
source "$(dirname "$0")/lib/session.bash"

start_rlcalc
keys Enter
wait_for "ENTER AC RMS VOLTAGE? "

tmux -L "$SOCKET" resize-window -x 100 -y 31
wait_row 12 "          ENTER AC RMS VOLTAGE?"
[[ $(row 4) == "$(printf '%31s' '')THIS PROGRAM WILL ASCERTAIN THE NEEDED" ]] ||
  fail "screen not centred: '$(row 4)'"
[[ $(pane '#{cursor_x},#{cursor_y}') == 32,11 ]] || fail "cursor not after the prompt"
# The red border (xterm-256 colour 124) around the blue screen.
[[ $(screen_with_attributes | sed -n 4p) == $'\e[48;5;124m'*$'\e[48;5;19m'* ]] ||
  fail "no border left of the screen"

tmux -L "$SOCKET" resize-window -x 30 -y 10
wait_row 9 "ENTER AC RMS VOLTAGE?"
[[ $(row 1) == "$(printf '%21s' '')THIS PROG" ]] ||
  fail "smaller terminal does not show the top left: '$(row 1)'"

tmux -L "$SOCKET" resize-window -x 80 -y 25
wait_row 1 "$(printf '%21s' '')THIS PROGRAM WILL ASCERTAIN THE NEEDED"
keys -l 1
wait_row 9 "ENTER AC RMS VOLTAGE? 1"
keys C-c
wait_end 130

COLUMNS_AT_START=60
start_rlcalc
[[ $(screen | grep -F 'PRESS ANY KEY') == "$(printf '%10s' '')PRESS ANY KEY TO CONTINUE?" ]] ||
  fail "40-column screen not centred in 60 columns"
keys C-c
wait_end 130
