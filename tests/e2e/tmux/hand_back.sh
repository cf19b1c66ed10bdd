#!/usr/bin/env bash
# What the terminal shows once the program has handed it back: no terminfo
# padding request as text (vt100's cursor moves carry `$<5>`), and on a terminal
# narrowed below the screen, the rows left whole for the terminal to wrap.
set -euo pipefail
source "$(dirname "$0")/lib/session.bash"

history() { tmux -L "$SOCKET" capture-pane -p -J -S -; }

# vt100 has no alternate screen: the screen stays, and the cursor is moved
# below it.
start_rlcalc TERM=vt100
keys Enter
wait_for "ENTER AC RMS VOLTAGE? "
keys C-c
wait_end 130
! history | grep -qF '$<' || fail "a padding request was written as text"

start_rlcalc
keys Enter
answer_worked_example
answer "WOULD YOU LIKE A PRINTOUT (Y OR N)? " N
wait_for "ANOTHER CALCULATION? (Y OR N)? "
tmux -L "$SOCKET" resize-window -x 10 -y 5
sleep 0.3
keys N Enter
wait_end 0
for row in "THE REQUIRED RESISTOR VALUE IS  9.6  OHMS AT  960  WATTS" \
  "WHICH AT  60  HERTZ REQUIRES AN INDUCTOR OF" "ANOTHER CALCULATION? (Y OR N)? N"; do
  history | grep -qxF -- "$row" || fail "not left whole: $row"
done
