#!/usr/bin/env bash
# Without 256 colours the dialogue's colours are the ANSI ones (blue 4, bright
# white as bold white), and NO_COLOR takes all colour away.
set -euo pipefail
source "$(dirname "$0")/lib/session.bash"

start_rlcalc TERM=xterm
colours=$(screen_with_attributes)
[[ $colours == *$'\e[44m'* && $colours == *$'\e[1m\e[37m'* ]] ||
  fail "not bold white on blue: $(printf %q "$colours")"
keys C-c
wait_end 130

start_rlcalc NO_COLOR=1
colours=$(screen_with_attributes)
[[ $colours != *$'\e['* ]] || fail "colours despite NO_COLOR: $(printf %q "$colours")"
keys C-c
wait_end 130
