#!/usr/bin/env bash
# Terminals the program cannot draw on: an unknown type, or one that cannot
# place the cursor, get plain mode with a notice on stderr and the terminal
# modes left as they were; a closed stderr takes nothing into the report file.
set -euo pipefail
source "$(dirname "$0")/lib/session.bash"

open_pane

history() { tmux -L "$SOCKET" capture-pane -p -S -; }

# run_plain ENV REDIRECTION: the program in plain mode on the pane, ended by
# Enter and then the end of input; its status and the modes before and after.
run_plain() {
  run_in_pane "env $1 '$RLCALC' --printer '$WORK/report.txt' $2"
  sleep 0.5
  keys Enter
  sleep 0.3
  keys C-d
  wait_done
  [[ $(cat "$WORK/status") == 130 ]] || fail "$1: no break at the end of input"
  modes_kept "$1"
}

for term in dumb unknown-xyz; do
  run_plain "TERM=$term" ""
  history | grep -qxF "rlcalc: cannot drive this terminal (TERM=$term); using plain mode" ||
    fail "TERM=$term: no notice"
  # The transcript of plain mode, up to the question the input ended at.
  screen | grep -qx 'ENTER AC RMS VOLTAGE?' || fail "TERM=$term: no plain transcript"
done

rm -f "$WORK/report.txt"
run_plain "TERM=unknown-xyz" "2>&-"
[[ ! -s "$WORK/report.txt" ]] ||
  fail "the report file took stderr: $(cat "$WORK/report.txt")"
