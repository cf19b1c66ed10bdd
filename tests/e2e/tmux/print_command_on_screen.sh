#!/usr/bin/env bash
# A print command that writes to the terminal itself (/dev/tty) leaves
# nothing on the screen: once its job has ended, the screen is drawn again,
# with or without an alternate screen.
set -euo pipefail
source "$(dirname "$0")/lib/session.bash"

PRINTER='|cat >/dev/null; echo SCRIBBLE >/dev/tty'
for term in xterm-256color linux; do
  start_rlcalc TERM=$term
  keys Enter
  answer_worked_example
  answer "WOULD YOU LIKE A PRINTOUT (Y OR N)? " Y
  wait_for "ANOTHER CALCULATION? (Y OR N)? "
  wait_gone SCRIBBLE
  cursor_after "ANOTHER CALCULATION? (Y OR N)? "
  keys N Enter
  wait_end 0
  ! screen | grep -qF SCRIBBLE || fail "TERM=$term: the command's text is left at the end"
done
