#!/usr/bin/env bash
# Outside a Linux console every bell and every refusal is one terminal bell;
# --quiet silences both.
set -euo pipefail
source "$(dirname "$0")/lib/session.bash"

# bells_after_typing: the number of BEL bytes the program sends while a
# refused key (PgUp) and a typed bell (Ctrl-G) are handled.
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
  tr -cd '\a' <"$WORK/output" | wc -c
}

QUIET=
[[ $(bells_after_typing) == 2 ]] || fail "not one bell per sound"
QUIET=--quiet
[[ $(bells_after_typing) == 0 ]] || fail "bells despite --quiet"
