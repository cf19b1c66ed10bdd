#!/usr/bin/env bash
# Terminal echo: the bytes sent to an xterm-256color terminal (a tmux pane)
# for each character typed into an answer, beside the one byte the character
# itself takes. Also with 8 colours and without colour.
# usage: bench/terminal_echo.sh path/to/rlcalc [characters]
set -euo pipefail
rlcalc=$(realpath "${1:?usage: bench/terminal_echo.sh path/to/rlcalc [characters]}")
typed=${2:-40}
work=$(mktemp -d)
socket="rlcalc-bench-$$"
trap 'tmux -L "$socket" kill-server 2>/dev/null || true; rm -rf "$work"' EXIT

size() { stat -c %s "$work/output" 2>/dev/null || echo 0; }

# Waits until the pane has received nothing new for a while.
settle() {
  local last=-1 now
  while now=$(size) && [[ $now != "$last" ]]; do
    last=$now
    sleep 0.15
  done
}

# bytes_per_character ENV...: typed characters, one at a time, into the first
# answer; the bytes the pane received for them, divided by their number.
bytes_per_character() {
  tmux -L "$socket" kill-server 2>/dev/null || true
  rm -f "$work/output"
  tmux -L "$socket" -f /dev/null new-session -d -x 80 -y 25 \
    "env $* LANG=C.UTF-8 '$rlcalc' --printer none --quiet"
  tmux -L "$socket" set-option -g status off
  sleep 0.5
  tmux -L "$socket" send-keys Enter
  sleep 0.5
  tmux -L "$socket" pipe-pane -o "cat >'$work/output'"
  settle
  local before
  before=$(size)
  for _ in $(seq "$typed"); do
    tmux -L "$socket" send-keys -l 1
    settle
  done
  awk -v b="$(($(size) - before))" -v n="$typed" 'BEGIN { printf "%.1f", b / n }'
}

echo "terminal echo: bytes sent per typed character ($typed typed, one at a time)"
printf '  xterm-256color        %6s bytes   (anchor: the character, 1 byte)\n' \
  "$(bytes_per_character TERM=xterm-256color)"
printf '  xterm (8 colours)     %6s bytes\n' "$(bytes_per_character TERM=xterm)"
printf '  NO_COLOR              %6s bytes\n' "$(bytes_per_character TERM=xterm-256color NO_COLOR=1)"
