#!/usr/bin/env bash
# Too little memory to start on a terminal: a clear message and status 1,
# the terminal as it was; never a crash inside ncurses, nor a notice that
# blames the terminal's type.
set -euo pipefail
source "$(dirname "$0")/lib/session.bash"

# The least address space this build runs in at all, to a tenth of a
# megabyte; a sanitized build runs in none.
least=
for ((kb = 1000; kb <= 40000; kb += 100)); do
  if { (ulimit -v $kb && "$RLCALC" --version) >/dev/null; } 2>/dev/null; then
    least=$kb && break
  fi
done
[[ -n $least ]] || { echo "this build does not run under ulimit -v; skipped"; exit 0; }

tmux -L "$SOCKET" -f /dev/null new-session -d -x 80 -y 25 \
  "env TERM=xterm-256color LANG=C.UTF-8 bash --norc --noprofile -i"
tmux -L "$SOCKET" set-option -g status off
cat >"$WORK/run.sh" <<SCRIPT
stty -g >"$WORK/before"
(ulimit -v $((least + 300)); exec "$RLCALC" --printer none 2>"$WORK/err")
echo \$? >"$WORK/status.new"
stty -g >"$WORK/after"
mv "$WORK/status.new" "$WORK/status"
SCRIPT
keys "clear; . '$WORK/run.sh'" Enter
for _ in $(seq 100); do
  [[ -s "$WORK/status" ]] && break
  sleep 0.1
done
[[ -s "$WORK/status" ]] || fail "the program did not end"
[[ $(cat "$WORK/status") == 1 ]] || fail "status $(cat "$WORK/status"): $(cat "$WORK/err")"
[[ $(cat "$WORK/err") == "rlcalc: out of memory" ]] || fail "said: $(cat "$WORK/err")"
cmp -s "$WORK/before" "$WORK/after" || fail "terminal modes changed"
