#!/usr/bin/env bash
# Terminals the program cannot draw on: an unknown type, or one that cannot
# place the cursor, get plain mode with a notice on stderr and the terminal
# modes left as they were; a closed stderr takes nothing into the report file.
set -euo pipefail
source "$(dirname "$0")/lib/session.bash"

tmux -L "$SOCKET" -f /dev/null new-session -d -x 80 -y 25 \
  "env TERM=xterm-256color LANG=C.UTF-8 bash --norc --noprofile -i"
tmux -L "$SOCKET" set-option -g status off

history() { tmux -L "$SOCKET" capture-pane -p -S -; }

# run_plain ENV REDIRECTION: the program in plain mode on the pane, ended by
# Enter and then the end of input; its status and the modes before and after.
run_plain() {
  rm -f "$WORK/status" "$WORK/before" "$WORK/after"
  cat >"$WORK/run.sh" <<SCRIPT
stty -g >"$WORK/before"
env $1 "$RLCALC" --printer "$WORK/report.txt" $2
echo \$? >"$WORK/status.new"
stty -g >"$WORK/after"
mv "$WORK/status.new" "$WORK/status"
SCRIPT
  tmux -L "$SOCKET" clear-history
  keys "clear; . '$WORK/run.sh'" Enter
  sleep 0.5
  keys Enter
  sleep 0.3
  keys C-d
  for _ in $(seq 100); do
    [[ -s "$WORK/status" ]] && break
    sleep 0.1
  done
  [[ $(cat "$WORK/status" 2>/dev/null) == 130 ]] || fail "$1: no break at the end of input"
  cmp -s "$WORK/before" "$WORK/after" || fail "$1: terminal modes changed"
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
