#!/usr/bin/env bash
# SIGTERM, SIGHUP and every other signal whose default is to end the program
# end it with 128 + the signal, the terminal handed back, whether it waits
# for a key or not; SIGTSTP, SIGTTIN and SIGTTOU hand the terminal over to
# the shell until the program continues; a crash never leaves the terminal in raw mode.
set -euo pipefail
source "$(dirname "$0")/lib/session.bash"

at_first_question() {
  start_rlcalc
  keys Enter
  wait_for "ENTER AC RMS VOLTAGE? "
}

at_first_question
kill -TERM "$(rlcalc_pid)"
wait_end 143
screen | grep -qx 'ENTER AC RMS VOLTAGE?' || fail "screen not left in view after SIGTERM"

for signal in HUP QUIT USR1 USR2 ALRM PIPE VTALRM RTMIN; do
  at_first_question
  kill -"$signal" "$(rlcalc_pid)"
  wait_end $((128 + $(kill -l "$signal")))
done

at_first_question
kill -SEGV "$(rlcalc_pid)"
wait_end 139

# Printing to a FIFO that nobody reads: the program waits for the printer,
# not for a key, when SIGTERM comes.
mkfifo "$WORK/printer"
PRINTER="$WORK/printer"
start_rlcalc
keys Enter
answer_worked_example
answer "WOULD YOU LIKE A PRINTOUT (Y OR N)? " Y
sleep 1
kill -TERM "$(rlcalc_pid)"
wait_end 143
PRINTER=none

# Stopped: the shell gets the terminal back as it was; continued: the screen
# is drawn again and the dialogue goes on.
at_first_question
keys 12
wait_for "ENTER AC RMS VOLTAGE? 12"
kill -TSTP "$(rlcalc_pid)"
wait_end 148
wait_for "Stopped"
resume_in_pane
wait_for "ENTER AC RMS VOLTAGE? 12"
[[ $(pane '#{alternate_on}') == 1 ]] || fail "not back on the alternate screen"
screen | grep -qF 'AC SERIES CIRCUIT' || fail "screen not drawn again"
keys 0 Enter
answer "ENTER AC RMS CURRENT? " 10
answer "ENTER OPERATING FREQUENCY IN HERTZ? " 60
answer "ENTER DESIRED POWER FACTOR (<=1)? " .8
answer "WOULD YOU LIKE A PRINTOUT (Y OR N)? " N
answer "ANOTHER CALCULATION? (Y OR N)? " N
wait_end 0

# Modes the shell set while the program was stopped are the ones it hands
# back at its end, not those it found at its start. Bash puts its own modes
# back after a job it continued; dash leaves them as the program did.
PANE_SHELL="dash -i"
at_first_question
kill -TSTP "$(rlcalc_pid)"
wait_status 148
resume_in_pane "stty ixany; stty -g >'$WORK/before'; "
wait_for "ENTER AC RMS VOLTAGE?"
keys C-c
wait_end 130

# SIGTTIN and SIGTTOU stop the program as SIGTSTP does: the terminal handed
# back, and drawn again once it continues.
for signal in TTIN TTOU; do
  at_first_question
  keys 12
  wait_for "ENTER AC RMS VOLTAGE? 12"
  kill -"$signal" "$(rlcalc_pid)"
  wait_end $((128 + $(kill -l "$signal")))
  resume_in_pane
  wait_for "ENTER AC RMS VOLTAGE? 12"
  [[ $(pane '#{alternate_on}') == 1 ]] || fail "not back on the alternate screen after SIG$signal"
  screen | grep -qF 'AC SERIES CIRCUIT' || fail "screen not drawn again after SIG$signal"
  keys C-c
  wait_end 130
done

# The whole job stopped, as by the shell's own stop: the shell may take the
# terminal back before the program has handed it over, and the program still
# hands it back, stops, and draws the screen again once continued.
start_command sh -c '"$0" --printer none --quiet' "$RLCALC"
keys Enter
wait_for "ENTER AC RMS VOLTAGE? "
keys 12
wait_for "ENTER AC RMS VOLTAGE? 12"
kill -TSTP -- -"$(rlcalc_pid)"
wait_status 148
resume_in_pane "stty ixany; stty -g >'$WORK/before'; "
wait_for "ENTER AC RMS VOLTAGE? 12"
keys C-c
wait_end 130
