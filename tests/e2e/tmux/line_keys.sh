#!/usr/bin/env bash
# Editing keys typed into a real terminal reach the line editor as its codes:
# the screen row and the accepted answers show what each key did.
set -euo pipefail
source "$(dirname "$0")/lib/session.bash"

start_rlcalc
record_output
keys Enter
wait_for "ENTER AC RMS VOLTAGE? "
# 120, Left, Ins, 5: 1250; Home is refused; End, Backspace: 125; Left twice,
# Del: 15.
keys -l 120
keys Left IC
keys -l 5
keys Home End BSpace Left Left DC
wait_for "ENTER AC RMS VOLTAGE? 15"
# Insert mode showed the block cursor.
wait_output $'\e[2 q'
keys Enter

# Esc erases the answer. Keys that mean nothing here change nothing, and no
# escape sequence leaks into the line: Ctrl-arrows, Ctrl-Home, PgUp, F1, Up,
# Down, Alt-a, Alt-5, Alt-Enter.
wait_for "ENTER AC RMS CURRENT? "
keys -l 99
keys Escape
sleep 0.2  # a person types the next key well after the Esc delay
keys -l 1
keys C-Left C-Right C-Home PPage NPage F1 F12 Up Down M-a M-5 M-Enter
keys -l 0
wait_for "ENTER AC RMS CURRENT? 10"
sleep 0.3
screen | grep -qx 'ENTER AC RMS CURRENT? 10' || fail "keys left traces in the line"
keys KPEnter  # the keypad's Enter accepts the line too

# Ctrl-PgDn enters the character with code 1, shown as its glyph; the answer
# is then not a number.
wait_for "ENTER OPERATING FREQUENCY IN HERTZ? "
keys -l 6
keys C-NPage
wait_for "ENTER OPERATING FREQUENCY IN HERTZ? 6☺"
keys Enter
wait_for "?Redo from start"
answer "ENTER OPERATING FREQUENCY IN HERTZ? " 60
answer "ENTER DESIRED POWER FACTOR (<=1)? " .8

# Voltage 15 and current 10 give 1.2 ohms and 120 watts.
wait_for "THE REQUIRED RESISTOR VALUE IS  1.2  OHMS AT  120  WATTS"
answer "WOULD YOU LIKE A PRINTOUT (Y OR N)? " N
answer "ANOTHER CALCULATION? (Y OR N)? " N
wait_end 0
wait_output $'\e[0 q'
