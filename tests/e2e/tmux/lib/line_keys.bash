# The line editor's keys, typed at the four questions of a calculation: the
# terminal edition's key test and the Windows console's comparison with it
# type the same. Sourced after session.bash.

# type_home_end: Home and End; a test whose console knows other sequences
# than tmux sends redefines it.
type_home_end() { keys Home End; }

# type_line_keys: from the first question on. The voltage: 120, Left, Ins,
# 5 gives 1250; Home is refused; End, Backspace: 125; Left twice, Del: 15.
# The current: Esc erases 99; keys that mean nothing here change nothing,
# and no escape sequence leaks into the line (Ctrl-arrows, Ctrl-Home, PgUp,
# F1, Up, Down, Alt-a, Alt-5, Alt-Enter): 10, accepted by $CURRENT_ENTER.
# The frequency: Ctrl-PgDn enters the character with code 1, shown as its
# glyph, which is no number: asked again, 60. The power factor: .8. Voltage
# 15 and current 10 give 1.2 ohms and 120 watts.
type_line_keys() {
  wait_for "ENTER AC RMS VOLTAGE? "
  keys -l 120
  keys Left IC
  keys -l 5
  type_home_end
  keys BSpace Left Left DC
  wait_for "ENTER AC RMS VOLTAGE? 15"
  keys Enter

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
  keys "${CURRENT_ENTER:-Enter}"

  wait_for "ENTER OPERATING FREQUENCY IN HERTZ? "
  keys -l 6
  keys C-NPage
  wait_for "ENTER OPERATING FREQUENCY IN HERTZ? 6☺"
  keys Enter
  wait_for "?Redo from start"
  answer "ENTER OPERATING FREQUENCY IN HERTZ? " 60
  answer "ENTER DESIRED POWER FACTOR (<=1)? " .8
}
