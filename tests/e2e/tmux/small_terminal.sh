#!/usr/bin/env bash
# On a terminal shorter or narrower than the screen, the part shown follows
# the cursor: every question is in view with the cursor just after it, down to
# the last rows of the screen.
set -euo pipefail
source "$(dirname "$0")/lib/session.bash"

# ask PROMPT TEXT: the cursor stands in view just after PROMPT (its last 20
# characters, all a narrow pane can show), wherever the screen's part sits on
# the pane; then TEXT and Enter are typed.
ask() {
  local prompt=${1: -20}
  wait_for "$prompt"
  local x y row
  x=$(pane '#{cursor_x}')
  y=$(pane '#{cursor_y}')
  row=$(screen | sed -n "$((y + 1))p")
  printf -v row '%-*s' "$x" "$row"
  [[ $(pane '#{cursor_flag}') == 1 && ${row:0:x} == *"$prompt" ]] ||
    fail "cursor not in view just after '$1' (at $x,$y)"
  keys -l "$2"
  keys Enter
}

# The whole dialogue on a pane of this many columns and rows, to the second
# calculation's first question.
dialogue_on() {
  COLUMNS_AT_START=$1 ROWS_AT_START=$2
  start_rlcalc
  keys Enter
  ask "ENTER AC RMS VOLTAGE? " 120
  ask "ENTER AC RMS CURRENT? " 10
  ask "ENTER OPERATING FREQUENCY IN HERTZ? " 60
  ask "ENTER DESIRED POWER FACTOR (<=1)? " .8
  ask "WOULD YOU LIKE A PRINTOUT (Y OR N)? " N
  ask "ANOTHER CALCULATION? (Y OR N)? " Y
  ask "ENTER AC RMS VOLTAGE? " 1
  keys C-c
  wait_end 130
}

dialogue_on 80 20
dialogue_on 60 20
dialogue_on 30 12
