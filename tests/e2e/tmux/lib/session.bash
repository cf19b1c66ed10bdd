# Runs rlcalc in a detached tmux pane and reads the pane back.
# Sourced by the tmux tests; they call start_rlcalc first.

RLCALC=${1:?usage: bash script.sh /path/to/rlcalc}
WORK=$(mktemp -d)
# Each start gets a tmux server on a socket of its own: a new server on the
# socket of one still shutting down would meet it and fail.
# Named after the build (RLCALC_TEST_SOCKETS), so that the check after the
# tests finds the servers of this build's tests alone.
SOCKET_PREFIX="${RLCALC_TEST_SOCKETS:-rlcalc-test}-$$-$RANDOM"
STARTS=0
SOCKET="$SOCKET_PREFIX-0"
echo "$SOCKET" >"$WORK/socket"
PRINTER=none
COLUMNS_AT_START=80
ROWS_AT_START=25
QUIET=--quiet
# The interactive shell of the pane.
PANE_SHELL="bash --norc --noprofile -i"
# How long each wait for the pane or the program lasts at most, in tenths of
# a second.
WAIT_TENTHS=${WAIT_TENTHS:-100}

# The processes the test started: those of its panes with all that descend
# from them, and the program should it have outlived its pane (it wrote its
# pid to $WORK/pid; the name guards against a pid used again).
test_processes() {
  local pids="" generation pid
  generation=$(tmux -L "$SOCKET" list-panes -a -F '#{pane_pid}' 2>/dev/null) || generation=""
  while [[ -n $generation ]]; do
    pids+=" $generation"
    generation=$(ps -o pid= --ppid "$(echo $generation | tr ' ' ,)") || generation=""
  done
  pid=$(cat "$WORK/pid" 2>/dev/null) || pid=""
  if [[ -n $pid && $(ps -o comm= -p "$pid" || true) == "$(basename "$RLCALC" | cut -c1-15)" ]]; then
    pids+=" $pid"
  fi
  echo $pids
}

# Ends the program, whatever it is doing (a stopped or spinning one too),
# the printer commands it started, and the tmux server.
end_session() {
  local pids
  pids=$(test_processes)
  [[ -z $pids ]] || kill -KILL $pids 2>/dev/null || true
  tmux -L "$SOCKET" kill-server 2>/dev/null || true
  rm -f "${TMUX_TMPDIR:-/tmp}/tmux-$(id -u)/$SOCKET"
}

cleanup() {
  end_session
  [[ ! -s "$WORK/watchdog" ]] || kill "$(cat "$WORK/watchdog")" 2>/dev/null || true
  rm -rf "$WORK"
}
trap cleanup EXIT
# A signal ends the test through its EXIT trap.
trap 'exit 129' HUP
trap 'exit 130' INT
trap 'exit 143' TERM

# A test killed outright (as ctest does at its timeout) runs no trap, and the
# tmux server, a daemon, would keep the program running. A watchdog outside
# the test's process tree ends them once the test is gone.
TEST_PID=$$
watchdog() {
  trap - EXIT HUP INT
  trap 'exit 0' TERM
  while kill -0 "$TEST_PID" 2>/dev/null; do
    sleep 0.5 &
    wait $!
  done
  SOCKET=$(cat "$WORK/socket" 2>/dev/null) || exit 0
  end_session
  rm -rf "$WORK"
}
(watchdog </dev/null >/dev/null 2>&1 &
  echo $! >"$WORK/watchdog")

fail() {
  echo "FAIL: $*" >&2
  echo "--- pane ---" >&2
  tmux -L "$SOCKET" capture-pane -p >&2 || true
  exit 1
}

# start_rlcalc [VAR=value...]: a shell in a pane saves the terminal
# modes, runs the program with the given environment, and records its exit
# status and the modes after it. The printer is $PRINTER, the pane $COLUMNS_AT_START
# columns wide and $ROWS_AT_START rows high, and the speaker silenced unless QUIET
# is empty.
start_rlcalc() {
  # shellcheck disable=SC2086 # QUIET is one word or none
  start_command env "$@" "$RLCALC" --printer "$PRINTER" $QUIET
}

# start_command PROGRAM ARGS...: as start_rlcalc, for any command line; it
# waits for START_TEXT, the dialogue's first question when unset.
start_command() {
  open_pane
  run_in_pane "$RECORD_PID $(printf '%q ' "$@")"
  wait_for "${START_TEXT-PRESS ANY KEY TO CONTINUE?}"
}

# Put before a command line in run_in_pane, it records the command's pid for
# rlcalc_pid.
RECORD_PID="sh -c 'echo \$\$ >\"$WORK/pid\"; exec \"\$@\"' sh"

# open_pane: a new tmux server (the last one ended) with one pane of
# $COLUMNS_AT_START columns and $ROWS_AT_START rows, running $PANE_SHELL.
open_pane() {
  end_session
  STARTS=$((STARTS + 1))
  SOCKET="$SOCKET_PREFIX-$STARTS"
  echo "$SOCKET" >"$WORK/socket"
  tmux -L "$SOCKET" -f /dev/null new-session -d -x "$COLUMNS_AT_START" -y "$ROWS_AT_START" \
    "env TERM=xterm-256color LANG=C.UTF-8 $PANE_SHELL"
  tmux -L "$SOCKET" set-option -g status off
}

# run_in_pane COMMAND: the pane's shell runs COMMAND (shell text), with the
# terminal modes saved before and after it, and its exit status, for
# wait_status, wait_end and modes_kept.
run_in_pane() {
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
}

screen() { tmux -L "$SOCKET" capture-pane -p; }
screen_with_attributes() { tmux -L "$SOCKET" capture-pane -p -e; }
pane() { tmux -L "$SOCKET" display -p "$1"; }
keys() { tmux -L "$SOCKET" send-keys "$@"; }
rlcalc_pid() { cat "$WORK/pid"; }

# wait_for TEXT: until the pane shows TEXT (a fixed string; the pane keeps no
# trailing blanks).
wait_for() {
  local text="${1%"${1##*[! ]}"}"
  for _ in $(seq "$WAIT_TENTHS"); do
    screen | grep -qF -- "$text" && return 0
    sleep 0.1
  done
  fail "never saw: $1"
}

# cursor_after PROMPT: the cursor stands just after PROMPT, on its row, within
# 2 s (a console may draw the cells and the cursor one after the other).
cursor_after() {
  local x y row
  for _ in $(seq 20); do
    x=$(pane '#{cursor_x}')
    y=$(pane '#{cursor_y}')
    row=$(screen | sed -n "$((y + 1))p")
    [[ $x == "${#1}" && $row == "${1% }"* ]] && return 0
    sleep 0.1
  done
  fail "cursor not just after '$1' (at $x,$y)"
}

# answer PROMPT TEXT: waits for the question, then types the answer and Enter.
answer() {
  wait_for "$1"
  cursor_after "$1"
  keys -l "$2"
  keys Enter
}

# answer_worked_example: the four questions of the worked example, answered
# 120 V, 10 A, 60 Hz and a power factor of .8.
answer_worked_example() {
  answer "ENTER AC RMS VOLTAGE? " 120
  answer "ENTER AC RMS CURRENT? " 10
  answer "ENTER OPERATING FREQUENCY IN HERTZ? " 60
  answer "ENTER DESIRED POWER FACTOR (<=1)? " .8
}

# wait_done: the command of run_in_pane has ended; its status is in $WORK/status.
wait_done() {
  for _ in $(seq "$WAIT_TENTHS"); do
    [[ -s "$WORK/status" ]] && return 0
    sleep 0.1
  done
  fail "the program did not end"
}

# wait_status STATUS: the program ended with this exit status.
wait_status() {
  wait_done
  [[ $(cat "$WORK/status") == "$1" ]] || fail "exit status $(cat "$WORK/status"), expected $1"
}

# modes_kept WHAT: the terminal's modes after the command are those before it.
modes_kept() {
  cmp -s "$WORK/before" "$WORK/after" ||
    fail "$1: terminal modes changed: $(cat "$WORK/before") -> $(cat "$WORK/after")"
}

# wait_end STATUS: the program ended with this exit status and handed back the
# terminal modes unchanged.
wait_end() {
  wait_status "$1"
  modes_kept "at the end"
  [[ $(pane '#{alternate_on}') == 0 ]] || fail "still on the alternate screen"
  [[ $(pane '#{cursor_flag}') == 1 ]] || fail "cursor left hidden"
}

# record_output: from now on the bytes the pane receives go to $WORK/output.
record_output() { tmux -L "$SOCKET" pipe-pane -o "cat >'$WORK/output'"; }

# wait_output BYTES: until the recorded output holds BYTES.
wait_output() {
  for _ in $(seq "$WAIT_TENTHS"); do
    grep -qF -- "$1" "$WORK/output" 2>/dev/null && return 0
    sleep 0.1
  done
  fail "never sent: $(printf %q "$1")"
}

# row N: line N of the pane (1-based).
row() { screen | sed -n "${1}p"; }

# wait_row N TEXT: until line N of the pane is exactly TEXT.
wait_row() {
  for _ in $(seq "$WAIT_TENTHS"); do
    [[ $(row "$1") == "$2" ]] && return 0
    sleep 0.1
  done
  fail "row $1 is '$(row "$1")', never '$2'"
}

# wait_gone TEXT: until the pane no longer shows TEXT.
wait_gone() {
  for _ in $(seq "$WAIT_TENTHS"); do
    screen | grep -qF -- "$1" || return 0
    sleep 0.1
  done
  fail "still shows: $1"
}

# at_print_wait: the worked example, answered Y to the printout question;
# the program then waits for the print job of $PRINTER, a command that never
# ends by itself.
at_print_wait() {
  start_rlcalc
  keys Enter
  answer_worked_example
  answer "WOULD YOU LIKE A PRINTOUT (Y OR N)? " Y
  wait_for "WOULD YOU LIKE A PRINTOUT (Y OR N)? Y"
  sleep 0.5
}

# cpu_ticks PID: the CPU time the process has used, in clock ticks.
cpu_ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }

# process_state PID: its state letter (T when stopped).
process_state() { ps -o state= -p "$1"; }

# resume_in_pane [COMMANDS]: the pane's shell runs COMMANDS (each ended by
# ';'), then brings the stopped program back with fg, and records its exit
# status and the modes after it, as run_in_pane does.
resume_in_pane() {
  rm -f "$WORK/status"
  keys "${1:-}fg >/dev/null; echo \$? >'$WORK/status.new'; stty -g >'$WORK/after'; mv '$WORK/status.new' '$WORK/status'" Enter
}

# wait_state PID STATE: until the process is in this state (T: stopped).
wait_state() {
  for _ in $(seq "$WAIT_TENTHS"); do
    [[ $(process_state "$1") == "$2" ]] && return 0
    sleep 0.1
  done
  fail "process $1 is in state '$(process_state "$1")', never '$2'"
}

# wait_gone_process PID: until the process has ended.
wait_process_end() {
  for _ in $(seq "$WAIT_TENTHS"); do
    [[ -z $(process_state "$1") ]] && return 0
    [[ $(process_state "$1") == Z ]] && return 0
    sleep 0.1
  done
  fail "process $1 is still there, in state '$(process_state "$1")'"
}

# pane_modes: the modes of the pane's terminal now.
pane_modes() { stty -g <"$(pane '#{pane_tty}')"; }
