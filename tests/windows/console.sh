#!/usr/bin/env bash
# The console edition in a tmux pane, where Wine draws the console: the same
# screens as the terminal edition's for the same keys, the colours, the
# cursor, the line editor's keys, a break, and the console handed back. Wine
# attaches no Windows process but ours to the console, so rlcalc.exe takes
# it for a console of its own and keeps the last screen until a key.
set -euo pipefail
source "$(dirname "$0")/lib.bash"

# steady_cursor: where the cursor is, read until two reads agree; Wine moves
# the terminal's cursor over the cells it draws now and then.
steady_cursor() {
  local last="" now
  for _ in $(seq 20); do
    now=$(pane '#{cursor_x},#{cursor_y}')
    [[ $now == "$last" ]] && break
    last=$now
    sleep 0.2
  done
  echo "$now"
}

# session KIND: the worked example, with the line editor's keys on the way,
# up to the results screen, in the console (wine) or the terminal edition.
session() {
  "start_$1"
  cursor_after "PRESS ANY KEY TO CONTINUE? "
  keys Enter
  # As the terminal edition's own key test: 120 Left Ins 5, Home refused,
  # End Backspace Left Left Del: 15. Esc erases 99; keys that mean nothing
  # here change nothing. Ctrl-PgDn enters code 1, which is no number.
  wait_for "ENTER AC RMS VOLTAGE? "
  keys -l 120
  keys Left IC
  keys -l 5
  # Home and End as xterm sends them: Wine does not know tmux's own.
  keys -l $'\e[H'
  keys -l $'\e[F'
  keys BSpace Left Left DC
  wait_for "ENTER AC RMS VOLTAGE? 15"
  keys Enter
  wait_for "ENTER AC RMS CURRENT? "
  keys -l 99
  keys Escape
  sleep 0.2
  keys -l 1
  keys C-Left C-Right C-Home PPage NPage F1 F12 Up Down M-a M-5 M-Enter
  keys -l 0
  wait_for "ENTER AC RMS CURRENT? 10"
  sleep 0.3
  keys Enter
  wait_for "ENTER OPERATING FREQUENCY IN HERTZ? "
  keys -l 6
  keys C-NPage
  wait_for "ENTER OPERATING FREQUENCY IN HERTZ? 6☺"
  keys Enter
  wait_for "?Redo from start"
  answer "ENTER OPERATING FREQUENCY IN HERTZ? " 60
  answer "ENTER DESIRED POWER FACTOR (<=1)? " .8
  wait_for "WOULD YOU LIKE A PRINTOUT (Y OR N)? "
  cursor_after "WOULD YOU LIKE A PRINTOUT (Y OR N)? "
  screen >"$WORK/$1.results"
  screen_with_attributes >"$WORK/$1.colours"
  steady_cursor >"$WORK/$1.cursor"
}

session terminal
keys -l N
keys Enter
answer "ANOTHER CALCULATION? (Y OR N)? " N
wait_status 0
session console
cmp -s "$WORK/terminal.results" "$WORK/console.results" ||
  fail "results differ from the terminal edition's: $(diff "$WORK/terminal.results" "$WORK/console.results")"
cmp -s "$WORK/terminal.cursor" "$WORK/console.cursor" ||
  fail "cursor at $(cat "$WORK/console.cursor"), the terminal edition's at $(cat "$WORK/terminal.cursor")"
grep -q 'IS  1.2  OHMS AT  120  WATTS' "$WORK/console.results" || fail "the line editor's keys"
# Bright white on blue; Wine shows the console's colours as the ANSI ones.
head -1 "$WORK/console.colours" | grep -qF $'\e[97m\e[44m' ||
  fail "not bright white on blue: $(head -1 "$WORK/console.colours" | cat -v)"
! grep -qE $'\e\\[(0|49)m' "$WORK/console.colours" || fail "default background on the screen"

keys -l N
keys Enter
answer "ANOTHER CALCULATION? (Y OR N)? " N
wait_for "GOODBYE"
# The last screen stays until a key, and the title says so.
sleep 0.5
[[ ! -s $WORK/status ]] || fail "ended before a key was pressed"
[[ $(pane '#{pane_title}') == *"press a key"* ]] || fail "title: $(pane '#{pane_title}')"
keys x
wait_status 0
[[ $(pane '#{pane_title}') != *"press a key"* ]] || fail "title not given back"
screen | grep -qx 'GOODBYE' || fail "the last rows were not left in view"

# A break at a question: *Break*, status 130.
start_console
keys Enter
wait_for "ENTER AC RMS VOLTAGE? "
keys -l 12
keys C-c
wait_for "*Break*"
keys x
wait_status 130
screen | grep -qx 'ENTER AC RMS VOLTAGE? 12' || fail "the question was not left in view"
echo "console: all pass"
