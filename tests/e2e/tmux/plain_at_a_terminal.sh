#!/usr/bin/env bash
# Plain mode with the keys typed at a terminal (a dumb terminal, or the
# transcript piped on): each answer shows once, after its question, as in the
# transcript, and not a second time as the terminal's echo. The terminal's
# modes are handed back at the end, a break's and a signal's as well.
set -euo pipefail
source "$(dirname "$0")/lib/session.bash"

tmux -L "$SOCKET" -f /dev/null new-session -d -x 80 -y 25 \
  "env TERM=xterm-256color LANG=C.UTF-8 bash --norc --noprofile -i"
tmux -L "$SOCKET" set-option -g status off

history() { tmux -L "$SOCKET" capture-pane -p -S -; }

# typing COMMAND END: runs COMMAND on the pane, answers the voltage with 120,
# and ends it by END (keys, or a signal's name).
typing() {
  rm -f "$WORK/status" "$WORK/before" "$WORK/after" "$WORK/pid"
  cat >"$WORK/run.sh" <<SCRIPT
stty -g >"$WORK/before"
$1
echo \$? >"$WORK/status.new"
stty -g >"$WORK/after"
mv "$WORK/status.new" "$WORK/status"
SCRIPT
  tmux -L "$SOCKET" clear-history
  keys "clear; . '$WORK/run.sh'" Enter
  wait_for "PRESS ANY KEY TO CONTINUE?"
  keys Enter
  wait_for "ENTER AC RMS VOLTAGE?"
  keys -l 120
  keys Enter
  wait_for "ENTER AC RMS CURRENT?"
  if [[ $2 == -* ]]; then kill "$2" "$(cat "$WORK/pid")"; else keys "$2"; fi
  for _ in $(seq 100); do
    [[ -s "$WORK/status" ]] && break
    sleep 0.1
  done
  [[ -s "$WORK/status" ]] || fail "$1: did not end"
  cmp -s "$WORK/before" "$WORK/after" || fail "$1: terminal modes changed"
  history | grep -qxF "ENTER AC RMS VOLTAGE? 120" || fail "$1: the answer is not after its question"
  [[ $(history | grep -c 120) == 1 ]] || fail "$1: the answer shows more than once"
}

plain="'$RLCALC' --printer none --quiet"
typing "sh -c 'echo \$\$ >\"$WORK/pid\"; exec env TERM=dumb $plain'" C-c
typing "sh -c 'echo \$\$ >\"$WORK/pid\"; exec $plain' | cat" C-d
typing "sh -c 'echo \$\$ >\"$WORK/pid\"; exec $plain' | cat" -QUIT
