#!/usr/bin/env bash
# Ending signals as a shell sends them. Two sent back to back from a script
# to a stopped program are both pending at once: the one delivered first
# decides the end (HUP
# then TERM gives 129, INT then TERM the break's 130), in plain mode and on a
# terminal. A SIGINT that was ignored at start (a job a script started in
# the background) stays ignored, while Ctrl-C typed at a terminal is still a
# break.
set -euo pipefail
source "$(dirname "$0")/lib/session.bash"

# In plain mode, waiting for a key on a pipe that stays open.
mkfifo "$WORK/keys"
exec 3<>"$WORK/keys"

# start_plain [PREFIX...]: the program in the background, reading the pipe,
# until it waits at its first question; PID is its process.
start_plain() {
  "$@" "$RLCALC" --printer none <"$WORK/keys" >"$WORK/transcript" 2>&1 &
  PID=$!
  for _ in $(seq "$WAIT_TENTHS"); do
    grep -qF "PRESS ANY KEY TO CONTINUE?" "$WORK/transcript" && return 0
    sleep 0.1
  done
  fail "the program never asked"
}

# wait_plain: STATUS becomes the exit status of the program (in the
# test's own shell: a command substitution's could not wait for it).
wait_plain() {
  STATUS=0
  wait "$PID" || STATUS=$?
}

# A script's background job has SIGINT ignored; env gives it back its
# default where a test needs a break by signal.
for pair in "HUP TERM 129" "INT TERM 130"; do
  read -r first second expected <<<"$pair"
  outcomes=""
  for _ in $(seq 20); do
    start_plain env --default-signal=INT
    # Stopped, the program has both pending when it goes on, however the
    # shell's two kills are timed against it; else a busy machine may let
    # it end on the first before the second comes, whose default then ends
    # it.
    kill -STOP "$PID"
    kill -"$first" "$PID"
    kill -"$second" "$PID"
    kill -CONT "$PID"
    wait_plain
    outcomes+=" $STATUS"
  done
  for outcome in $outcomes; do
    [[ $outcome == "$expected" ]] || fail "SIG$first then SIG$second in plain mode:$outcomes"
  done
done

# Ignored at start, SIGINT does nothing; SIGTERM still ends it.
start_plain
kill -INT "$PID"
sleep 0.5
kill -0 "$PID" 2>/dev/null || fail "an ignored SIGINT ended the program"
kill -TERM "$PID"
wait_plain
[[ $STATUS == 143 ]] || fail "SIGTERM after an ignored SIGINT: $STATUS"

# On a terminal, at a question.
for pair in "HUP TERM 129" "INT TERM 130"; do
  read -r first second expected <<<"$pair"
  for _ in 1 2 3; do
    start_rlcalc
    keys Enter
    wait_for "ENTER AC RMS VOLTAGE? "
    pid=$(rlcalc_pid)
    kill -"$first" "$pid"
    kill -"$second" "$pid" 2>/dev/null || true  # gone already: the first was alone
    wait_end "$expected"
  done
done

# SIGINT ignored at start: a signal leaves it running, Ctrl-C typed is a break.
start_command sh -c 'trap "" INT; exec "$@"' sh "$RLCALC" --printer none --quiet
keys Enter
wait_for "ENTER AC RMS VOLTAGE? "
kill -INT "$(rlcalc_pid)"
sleep 0.5
[[ ! -s $WORK/status ]] || fail "an ignored SIGINT ended the program"
keys C-c
wait_end 130
