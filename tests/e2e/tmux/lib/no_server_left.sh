#!/usr/bin/env bash
# Runs after every terminal test: none of them may leave a tmux server of
# its own running. One that is left is named, and ended.
set -uo pipefail
PREFIX=${1:?usage: bash no_server_left.sh SOCKET_PREFIX}
left=""
for socket in "${TMUX_TMPDIR:-/tmp}/tmux-$(id -u)/$PREFIX"-*; do
  [[ -S $socket ]] || continue
  name=$(basename "$socket")
  if tmux -L "$name" list-sessions >/dev/null 2>&1; then
    left+=" $name"
    tmux -L "$name" kill-server 2>/dev/null
  fi
  rm -f "$socket"
done
[[ -z $left ]] || {
  echo "FAIL: tmux servers left running:$left" >&2
  exit 1
}
