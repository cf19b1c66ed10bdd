#!/usr/bin/env bash
# Outside a Linux console every bell and every refusal is one terminal bell;
# --quiet silences both.
set -euo pipefail
source "$(dirname "$0")/lib/session.bash"

# bells_after_typing: BELLS becomes the number of BEL bytes the program
# sends while a refused key (PgUp) and a typed bell (Ctrl-G) are handled. It
# runs in the test's own shell, not in a command substitution's: the session
# it starts must be the one the test ends.
bells_after_typing() {
  start_rlcalc
  record_output
  keys Enter
  wait_for "ENTER AC RMS VOLTAGE? "
  keys PPage C-g
  wait_for "ENTER AC RMS VOLTAGE? •"
  keys C-c
  wait_end 130
  wait_output $'\e[0 q' >&2
  BELLS=$(tr -cd '\a' <"$WORK/output" | wc -c)
}

QUIET=
bells_after_typing
[[ $BELLS == 2 ]] || fail "not one bell per sound"
QUIET=--quiet
bells_after_typing
[[ $BELLS == 0 ]] || fail "bells despite --quiet"
