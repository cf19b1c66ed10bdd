# Shared by the Windows edition's tests: rlcalc.exe under Wine, with a
# prefix of its own in the build folder (made once, then kept), and the
# terminal edition beside it where a screen is compared.
# Usage: bash script.sh build-windows/rlcalc.exe build/rlcalc

EXE=$(realpath "${1:?usage: bash script.sh rlcalc.exe native-rlcalc}")
NATIVE=$(realpath "${2:?usage: bash script.sh rlcalc.exe native-rlcalc}")
FIXTURES=$(realpath "$(dirname "${BASH_SOURCE[0]}")/../e2e/fixtures")
export WINEPREFIX=${WINEPREFIX:-$(dirname "$EXE")/wine} WINEARCH=win64 WINEDEBUG=-all
WORK=$(mktemp -d)
SOCKET="rlcalc-wine-$$-$RANDOM"

cleanup() {
  tmux -L "$SOCKET" kill-server 2>/dev/null || true
  rm -rf "$WORK"
}
trap cleanup EXIT

fail() {
  echo "FAIL: $*" >&2
  if tmux -L "$SOCKET" has-session 2>/dev/null; then
    echo "--- pane ---" >&2
    tmux -L "$SOCKET" capture-pane -p >&2 || true
  fi
  exit 1
}

# The first run in a fresh prefix sets it up, which takes a while.
[[ -f $WINEPREFIX/system.reg ]] || wineboot -i >/dev/null 2>&1 || fail "cannot make the Wine prefix"

# exe ARGS...: rlcalc.exe in $WORK, its stdin, stdout and stderr as given by
# the caller; the status is rlcalc's.
exe() { (cd "$WORK" && timeout 60 wine "$EXE" "$@"); }

# lf FILE: its CR LF line ends as LF.
lf() { sed 's/\r$//' "$1"; }

# crlf_only FILE: every line of it ends in CR LF.
crlf_only() { ! grep -qv $'\r$' "$1"; }

# --- Sessions in a tmux pane: Wine draws the console there. ---------------

# start_pane PROGRAM ARGS...: a shell in an 80x25 pane (PANE_WIDTH columns
# when set) runs the program and
# records its exit status; waits for the first screen.
start_pane() {
  tmux -L "$SOCKET" kill-server 2>/dev/null || true
  rm -f "$WORK/status"
  printf '%q ' "$@" >"$WORK/command"
  cat >"$WORK/run.sh" <<SCRIPT
cd '$WORK'
printf '\\033]2;%s\\007' "the shell's title"
echo "the shell's own line"
$(cat "$WORK/command")
echo \$? >"$WORK/status.new"
mv "$WORK/status.new" "$WORK/status"
SCRIPT
  tmux -L "$SOCKET" -f /dev/null new-session -d -x "${PANE_WIDTH:-80}" -y 25 \
    "env TERM=xterm-256color LANG=C.UTF-8 WINEPREFIX='$WINEPREFIX' WINEDEBUG=-all bash --norc --noprofile -i"
  tmux -L "$SOCKET" set-option -g status off
  tmux -L "$SOCKET" set-option -g set-titles on
  tmux -L "$SOCKET" send-keys "clear; . '$WORK/run.sh'" Enter
  wait_for "PRESS ANY KEY TO CONTINUE?"
}
start_console() { start_pane wine "$EXE" --printer none --quiet "$@"; }
start_terminal() { start_pane "$NATIVE" --printer none --quiet "$@"; }

screen() { tmux -L "$SOCKET" capture-pane -p; }
screen_with_attributes() { tmux -L "$SOCKET" capture-pane -p -e; }
pane() { tmux -L "$SOCKET" display -p "$1"; }
keys() { tmux -L "$SOCKET" send-keys "$@"; }
row() { screen | sed -n "${1}p"; }

# wait_for TEXT: until the pane shows TEXT, 20 s at most.
wait_for() {
  local text="${1%"${1##*[! ]}"}"
  for _ in $(seq 200); do
    screen | grep -qF -- "$text" && return 0
    sleep 0.1
  done
  fail "never saw: $1"
}

# cursor_after PROMPT: the cursor stands just after PROMPT, on its row, within
# 2 s (Wine draws the cells and the cursor one after the other).
cursor_after() {
  local x y line
  for _ in $(seq 20); do
    x=$(pane '#{cursor_x}')
    y=$(pane '#{cursor_y}')
    line=$(screen | sed -n "$((y + 1))p")
    [[ $x == "${#1}" && $line == "${1% }"* ]] && return 0
    sleep 0.1
  done
  fail "cursor not just after '$1' (at $x,$y)"
}

answer() {
  wait_for "$1"
  cursor_after "$1"
  keys -l "$2"
  keys Enter
}

# wait_status STATUS: the program ended with this exit status.
wait_status() {
  for _ in $(seq 200); do
    [[ -s "$WORK/status" ]] && break
    sleep 0.1
  done
  [[ -s "$WORK/status" ]] || fail "the program did not end"
  [[ $(cat "$WORK/status") == "$1" ]] || fail "exit status $(cat "$WORK/status"), expected $1"
}
