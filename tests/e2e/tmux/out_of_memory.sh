#!/usr/bin/env bash
# Too little memory to start: a clear message and status 1, also while the
# command line is read; on a terminal, the terminal as it was, never a crash
# inside ncurses, nor a notice that blames the terminal's type.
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

# Every limit under which the program gets to run, from the least up to one
# that lets the dialogue run (to the break at the end of input), ends with
# the message and status 1, whatever the command line makes it copy. Below,
# the system's loader fails before the program runs (127, or a crash with
# nothing said).
long_path="$WORK/$(printf 'd%.0s' {1..200})/report.txt"
ran=
for ((kb = 1000; kb <= 40000; kb += 20)); do
  status=0
  (ulimit -v $kb && exec "$RLCALC" --printer "$long_path") </dev/null >/dev/null \
    2>"$WORK/err" || status=$?
  if [[ -z $ran ]] && { [[ $status == 127 ]] || [[ $status == 139 && ! -s $WORK/err ]]; }; then
    continue
  fi
  ran=yes
  [[ $status == 130 ]] && break
  [[ $status == 1 && $(cat "$WORK/err") == "rlcalc: out of memory" ]] ||
    fail "under ulimit -v $kb: status $status, said: $(cat "$WORK/err")"
done
[[ $status == 130 ]] || fail "never ran the dialogue"

open_pane
run_in_pane "(ulimit -v $((least + 300)); exec '$RLCALC' --printer none 2>'$WORK/err')"
wait_done
[[ $(cat "$WORK/status") == 1 ]] || fail "status $(cat "$WORK/status"): $(cat "$WORK/err")"
[[ $(cat "$WORK/err") == "rlcalc: out of memory" ]] || fail "said: $(cat "$WORK/err")"
modes_kept "out of memory"
