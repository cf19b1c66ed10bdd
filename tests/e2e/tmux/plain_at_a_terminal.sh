#!/usr/bin/env bash
# Plain mode with the keys typed at a terminal. When the transcript goes to
# that terminal too (a dumb terminal), the terminal shows the typing as it is
# typed, after the question's blank, and the transcript leaves the echoed line
# out; a line the program took otherwise (a Tab) is shown again as taken. When
# the transcript is piped on (to tee), the terminal's echo is off and the
# answer shows once, from the transcript, and the log holds the transcript of
# the same keys piped in. The terminal's modes are handed back at the end, a
# break's and a signal's as well.
set -euo pipefail
source "$(dirname "$0")/lib/session.bash"

open_pane

history() { tmux -L "$SOCKET" capture-pane -p -S -; }
shows_once() {
  history | grep -qxF "$2" || fail "$1: '$2' is not in the history"
  [[ $(history | grep -cF "$2") == 1 ]] || fail "$1: '$2' shows more than once"
}

# run_on_pane COMMAND: runs COMMAND on the pane, with the terminal's modes
# before and after it, up to the first question.
run_on_pane() {
  run_in_pane "$1"
  wait_for "PRESS ANY KEY TO CONTINUE?"
  keys Enter
  wait_for "ENTER AC RMS VOLTAGE?"
}

# ended NAME: the program ended and gave the terminal's modes back.
ended() {
  wait_done
  modes_kept "$1"
}

# typing COMMAND ECHOES END: runs COMMAND on the pane and answers the voltage
# with 12, Backspace, 0 (shown while typed when ECHOES is yes), the current
# with "a", Tab, "5" and then 2, and ends it by END (keys, or a signal's name)
# at the next question.
typing() {
  run_on_pane "$1"
  keys -l 12
  keys BSpace
  keys -l 0
  if [[ $2 == yes ]]; then
    wait_for "ENTER AC RMS VOLTAGE? 10"
  else
    sleep 0.3
    ! history | grep -qF "10" || fail "$1: the typing shows, and will show again"
  fi
  keys Enter
  wait_for "ENTER AC RMS CURRENT?"
  keys -l a
  keys Tab
  keys -l 5
  keys Enter
  wait_for "?Redo from start"
  keys -l 2
  keys Enter
  wait_for "ENTER OPERATING FREQUENCY IN HERTZ?"
  if [[ $3 == -* ]]; then kill "$3" "$(rlcalc_pid)"; else keys "$3"; fi
  ended "$1"
  shows_once "$1" "ENTER AC RMS VOLTAGE? 10"
  shows_once "$1" "ENTER AC RMS CURRENT? a        5"
  shows_once "$1" "ENTER AC RMS CURRENT? 2"
}

plain="'$RLCALC' --printer none --quiet"
typing "$RECORD_PID env TERM=dumb $plain" yes C-c
history | grep -qxF "ENTER OPERATING FREQUENCY IN HERTZ? ^C" || fail "the break is not shown"
typing "$RECORD_PID env TERM=dumb $plain" yes C-d
typing "$RECORD_PID $plain | tee '$WORK/log'" no C-d
printf '\n10\na\t5\n2\n' | "$RLCALC" --printer none --quiet >"$WORK/piped" || true
cmp "$WORK/piped" "$WORK/log" || fail "the log is not the transcript of piped input"
typing "$RECORD_PID $plain | cat" no -QUIT

# Ctrl-Z is typed into the answer as a character, as in the full-screen
# edition: the answer is asked again, and the program goes on.
for command in "$RECORD_PID env TERM=dumb $plain" "$RECORD_PID $plain | cat"; do
  run_on_pane "$command"
  keys -l 12
  keys C-z
  keys -l 0
  keys Enter
  wait_for "?Redo from start"
  ! history | grep -qF "Stopped" || fail "$command: Ctrl-Z suspended the program"
  # The end of input: bash would leave the script for a Ctrl-C that ended cat.
  keys C-d
  ended "$command"
done

# With the echo off, typing the program never took is dropped when it ends,
# not left for the shell to read as a command.
run_on_pane "$RECORD_PID $plain | cat"
keys -l 12
sleep 0.3
kill -TERM "$(rlcalc_pid)"
ended "unread typing"
wait_for "bash-5.2#"
sleep 0.3
! screen | grep -qE '# 12$' || fail "the shell got the typing the program never took"

# Keys from a pipe, the transcript on the terminal: plain mode, each piped
# answer shown after its question.
run_in_pane "printf '\\n10\\n' | $plain"
wait_status 130
history | grep -qxF "ENTER AC RMS VOLTAGE? 10" || fail "piped keys: the answer is not shown"

# Typed at one terminal with the transcript on another (in plain mode, as
# a dumb terminal): two terminals, so the typing's echo is off, and the
# transcript shows each answer.
tmux -L "$SOCKET" split-window -d "sleep 600"
other() { tmux -L "$SOCKET" capture-pane -p -t :.1; }
# other_shows TEXT: until the other terminal shows TEXT.
other_shows() {
  for _ in $(seq "$WAIT_TENTHS"); do other | grep -qF "$1" && return 0; sleep 0.1; done
  fail "the other terminal never showed: $1"
}
run_in_pane "$RECORD_PID env TERM=dumb $plain >$(tmux -L "$SOCKET" display -p -t :.1 '#{pane_tty}')"
other_shows "PRESS ANY KEY"
keys Enter
other_shows "ENTER AC RMS VOLTAGE?"
keys -l 10
keys Enter
other_shows "ENTER AC RMS CURRENT?"
other | grep -qxF "ENTER AC RMS VOLTAGE? 10" || fail "two terminals: the transcript left the answer out: $(other)"
! screen | grep -qF 10 || fail "two terminals: the typing was echoed"
kill -TERM "$(rlcalc_pid)"
ended "two terminals"
