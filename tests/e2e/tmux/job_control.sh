#!/usr/bin/env bash
# In the background, as a job of a job-control shell, the program does not
# touch the terminal: it waits stopped, as the terminal stops a job that
# uses it, and a single fg draws its screen. A termination asked for while
# it is stopped (kill -TERM then kill -CONT, as bash's kill %1 sends it)
# ends it once it continues, without taking the terminal again.
set -euo pipefail
source "$(dirname "$0")/lib/session.bash"

PANE_SHELL="dash -i"
plain="'$RLCALC' --printer none --quiet"

# waits_stopped PID: the program is stopped, and the terminal is the shell's:
# the modes as they were, the normal screen, nothing of the program's drawn.
waits_stopped() {
  wait_state "$1" T
  sleep 0.5
  [[ $(process_state "$1") == T ]] || fail "continued by itself: $(process_state "$1")"
  [[ $(pane_modes) == $(cat "$WORK/before") ]] || fail "the terminal's modes were changed"
  [[ $(pane '#{alternate_on}') == 0 ]] || fail "the alternate screen is on"
  ! screen | grep -qF 'AC SERIES CIRCUIT' || fail "the program drew on the shell's screen"
}

# Started in the background: it stops before it takes the terminal, and one
# fg draws the first screen.
open_pane
keys "stty -g >'$WORK/before'; $plain & echo \$! >'$WORK/pid'" Enter
for _ in $(seq 50); do [[ -s $WORK/pid ]] && break; sleep 0.1; done
waits_stopped "$(rlcalc_pid)"
resume_in_pane
wait_for "PRESS ANY KEY TO CONTINUE?"
[[ $(pane '#{alternate_on}') == 1 ]] || fail "fg did not give it the screen"
keys Enter
wait_for "ENTER AC RMS VOLTAGE? "
keys C-c
wait_end 130

# Stopped, then continued in the background by bg: it stops again, without
# drawing over the shell, and fg draws the screen again.
start_rlcalc
keys Enter
wait_for "ENTER AC RMS VOLTAGE? "
kill -TSTP "$(rlcalc_pid)"
wait_status 148
keys bg Enter
waits_stopped "$(rlcalc_pid)"
resume_in_pane
wait_for "ENTER AC RMS VOLTAGE? "
screen | grep -qF 'AC SERIES CIRCUIT' || fail "screen not drawn again"
keys C-c
wait_end 130

# A termination while stopped in the background, before it ever took the
# terminal: it ends, and the terminal is left as it was.
open_pane
keys "stty -g >'$WORK/before'; $plain & echo \$! >'$WORK/pid'" Enter
for _ in $(seq 50); do [[ -s $WORK/pid ]] && break; sleep 0.1; done
waits_stopped "$(rlcalc_pid)"
kill -TERM "$(rlcalc_pid)"
kill -CONT "$(rlcalc_pid)"
wait_process_end "$(rlcalc_pid)"
[[ $(pane_modes) == $(cat "$WORK/before") ]] || fail "the terminal's modes were changed"
[[ $(pane '#{alternate_on}') == 0 ]] || fail "the alternate screen is on"

# Stopped at a question, then ended: it hands nothing over again, and ends
# with the status of the termination.
start_rlcalc
keys Enter
wait_for "ENTER AC RMS VOLTAGE? "
kill -TSTP "$(rlcalc_pid)"
wait_status 148
kill -TERM "$(rlcalc_pid)"
kill -CONT "$(rlcalc_pid)"
wait_process_end "$(rlcalc_pid)"
[[ $(pane_modes) == $(cat "$WORK/before") ]] || fail "the terminal's modes were changed"
[[ $(pane '#{alternate_on}') == 0 ]] || fail "the alternate screen is on"
! screen | grep -qF 'ENTER AC RMS VOLTAGE?' || fail "the program drew on the shell's screen"
rm -f "$WORK/status"
keys "wait %1; echo \$? >'$WORK/status'" Enter
wait_status 143

# Plain mode piped on to tee, the whole job stopped and then ended as bash's
# kill %1 ends a stopped job: tee ends, and so does the program once it
# continues, with the termination's status, not stopping again.
open_pane
run_in_pane "{ trap : TERM; $RECORD_PID $plain; echo \$? >'$WORK/plain_status'; } | tee '$WORK/log'"
wait_for "PRESS ANY KEY TO CONTINUE?"
keys Enter
wait_for "ENTER AC RMS VOLTAGE?"
group=$(ps -o pgid= -p "$(rlcalc_pid)" | tr -d ' ')
kill -TSTP -- -"$group"
wait_done
modes_kept "stopped"
kill -TERM -- -"$group"
kill -CONT -- -"$group"
for _ in $(seq "$WAIT_TENTHS"); do [[ -s $WORK/plain_status ]] && break; sleep 0.1; done
[[ -s $WORK/plain_status ]] || fail "the program did not end: state $(process_state "$(rlcalc_pid)")"
[[ $(cat "$WORK/plain_status") == 143 ]] || fail "status $(cat "$WORK/plain_status"), not 143"
[[ $(pane_modes) == $(cat "$WORK/before") ]] || fail "the terminal's modes were changed"
