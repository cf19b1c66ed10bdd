#!/usr/bin/env bash
# The console edition in a tmux pane, where Wine draws the console: the same
# screens as the terminal edition's for the same keys, the colours, the
# cursor, the line editor's keys, a break, the console handed back (at
# 100x30 too, as the terminal edition leaves it), and a narrower window. Run
# from a shell, the program ends at once: it keeps the last screen until a
# key only when started by double-click.
set -euo pipefail
source "$(dirname "$0")/lib.bash"
source "$(dirname "$0")/../e2e/tmux/lib/line_keys.bash"
type_home_end() {
  keys -l $'\e[H'
  keys -l $'\e[F'
}

# The console takes the CGA colour table: Wine's refuses the window widened
# by the one cell that Windows' own console needs. A console needs a
# terminal, which script gives it.
probe="$(dirname "$EXE")/tests/windows/probes/colour_table_probe.exe"
script -qec "wine '$probe'" /dev/null </dev/null >/dev/null || fail "the colour table was refused"

# steady_cursor: where the cursor is, read until two reads agree; Wine moves
# the terminal's cursor over the cells it draws now and then.
steady_cursor() {
  local last="" now
  for _ in $(seq 20); do
    now=$(pane '#{cursor_x},#{cursor_y}')
    [[ $now == "$last" ]] && break
    last=$now
    sleep 0.2
  done
  echo "$now"
}

# idle_cpu_ticks: the CPU time (in clock ticks) rlcalc.exe uses over 3 s of
# waiting for a key.
idle_cpu_ticks() {
  local pid before
  pid=$(pgrep -n -f "^$EXE") || fail "no rlcalc.exe process"
  before=$(awk '{print $14 + $15}' "/proc/$pid/stat")
  sleep 3
  echo $(($(awk '{print $14 + $15}' "/proc/$pid/stat") - before))
}

# background_of TEXT: the last background colour set before TEXT in the pane.
background_of() {
  screen_with_attributes | sed "/$1/q" | tr -d '\n' | sed "s/$1.*//" |
    grep -oE $'\e\\[(4[0-9]|10[0-7])m' | tail -1 | tr -dc '0-9'
}

# session KIND: the worked example, with the line editor's keys on the way,
# up to the results screen, in the console (wine) or the terminal edition.
session() {
  "start_$1"
  cursor_after "PRESS ANY KEY TO CONTINUE? "
  keys Enter
  # The terminal edition's own key test's keys, with Home and End as xterm
  # sends them: Wine does not know tmux's own.
  type_line_keys
  wait_for "WOULD YOU LIKE A PRINTOUT (Y OR N)? "
  cursor_after "WOULD YOU LIKE A PRINTOUT (Y OR N)? "
  screen >"$WORK/$1.results"
  screen_with_attributes >"$WORK/$1.colours"
  steady_cursor >"$WORK/$1.cursor"
}

session terminal
keys -l N
keys Enter
answer "ANOTHER CALCULATION? (Y OR N)? " N
wait_status 0
session console
cmp -s "$WORK/terminal.results" "$WORK/console.results" ||
  fail "results differ from the terminal edition's: $(diff "$WORK/terminal.results" "$WORK/console.results")"
cmp -s "$WORK/terminal.cursor" "$WORK/console.cursor" ||
  fail "cursor at $(cat "$WORK/console.cursor"), the terminal edition's at $(cat "$WORK/terminal.cursor")"
grep -q 'IS  1.2  OHMS AT  120  WATTS' "$WORK/console.results" || fail "the line editor's keys"
# Bright white on blue; Wine shows the console's colours as the ANSI ones.
head -1 "$WORK/console.colours" | grep -qF $'\e[97m\e[44m' ||
  fail "not bright white on blue: $(head -1 "$WORK/console.colours" | cat -v)"
! grep -qE $'\e\\[(0|49)m' "$WORK/console.colours" || fail "default background on the screen"

# Waiting for a key costs no CPU (a busy wait took a third of one).
ticks=$(idle_cpu_ticks)
((ticks < 30)) || fail "rlcalc.exe used $ticks clock ticks of CPU while waiting for a key"

keys -l N
keys Enter
answer "ANOTHER CALCULATION? (Y OR N)? " N
# Run from a shell, it ends at once; the title, and the last rows in the
# screen's colours, are left as the terminal edition leaves them.
wait_status 0
[[ $(pane '#{pane_title}') == "the shell's title" ]] || fail "title: $(pane '#{pane_title}')"
screen | grep -qx 'GOODBYE' || fail "the last rows were not left in view"
[[ $(background_of GOODBYE) == 44 ]] ||
  fail "GOODBYE is left on background $(background_of GOODBYE), not the screen's blue"
# The session shows once, on the screen and in the scrollback together.
answers=$(tmux -L "$SOCKET" capture-pane -p -S - | grep -c '^ENTER AC RMS VOLTAGE? 15$')
[[ $answers == 1 ]] || fail "the last screen is left $answers times"

# At 100x30 the screen is left as the terminal edition leaves it: the rows
# up to the cursor's from column 1, with no border, and no red anywhere.
left_at_100x30() {
  PANE_WIDTH=100 ROWS_AT_START=30 "start_$1"
  # The screen is centred, and the cursor with it.
  local question answer
  while read -r question answer; do
    wait_for "$question"
    sleep 0.3
    [[ -z $answer ]] || keys -l "$answer"
    keys Enter
  done <<'ANSWERS'
CONTINUE?
VOLTAGE? 120
CURRENT? 10
HERTZ? 60
(<=1)? .8
PRINTOUT N
CALCULATION? N
ANSWERS
  wait_status 0
  # The terminal edition's rows come after the shell's line, the console's
  # in place of it.
  screen | grep -v "the shell's own line" | sed -e :a -e '/^\n*$/{$d;N;ba' -e '}' >"$WORK/$1.left"
  screen_with_attributes >"$WORK/$1.left-colours"
}
left_at_100x30 terminal
left_at_100x30 console
cmp -s "$WORK/terminal.left" "$WORK/console.left" ||
  fail "the screen left at 100x30 differs from the terminal edition's: $(diff "$WORK/terminal.left" "$WORK/console.left")"
grep -qx GOODBYE "$WORK/console.left" || fail "GOODBYE is not left at column 1"
! grep -qE $'\e\\[(41|101)m' "$WORK/console.left-colours" || fail "red is left at 100x30"

# A window narrower than 80 columns: the 40-column screen, centred as the
# terminal edition centres it.
PANE_WIDTH=60 start_console
first_console=$(screen)
PANE_WIDTH=60 start_terminal
[[ $(screen) == "$first_console" ]] ||
  fail "40-column first screen differs: $(diff <(echo "$first_console") <(screen))"
keys C-c

# NO_COLOR: the screen is in the console's own colours, with no blue.
start_pane env NO_COLOR=1 wine "$EXE" --printer none --quiet
[[ $(screen_with_attributes) != *$'\e[44m'* ]] || fail "blue despite NO_COLOR"
keys C-c
wait_status 130

# The transcript piped on (to tee) at the console: each answer shows once,
# after its question's blank, as the transcript writes it.
start_pane bash -c 'wine "$0" --printer none --quiet | tee -i log; exit ${PIPESTATUS[0]}' "$EXE"
keys Enter
wait_for "ENTER AC RMS VOLTAGE? "
keys -l 120
keys Enter
wait_for "ENTER AC RMS CURRENT? "
keys C-c
wait_status 130
[[ $(screen | grep -c 120) == 1 ]] || fail "the answer shows other than once: $(screen | grep 120)"
screen | grep -qx 'ENTER AC RMS VOLTAGE? 120' || fail "the answer is not after its question"

# Text at the console is in its code page (437 under Wine), in pipes and
# files UTF-8: é typed at the console reaches a piped transcript as UTF-8,
# and é piped in shows as itself at the console.
start_pane bash -c 'wine "$0" --printer none --quiet | tee -i log; exit ${PIPESTATUS[0]}' "$EXE"
keys Enter
wait_for "ENTER AC RMS VOLTAGE? "
keys -l 'é'
keys Enter
wait_for "?Redo from start"
keys C-c
wait_status 130
lf "$WORK/log" | grep -qx 'ENTER AC RMS VOLTAGE? é' ||
  fail "é typed at the console: $(grep VOLTAGE "$WORK/log")"
ROWS_AT_START=50 start_pane bash -c '{ printf "\n\303\251\n"; sleep 20; } | wine "$0" --printer none --quiet' "$EXE"
wait_for "?Redo from start"
screen | grep -qx 'ENTER AC RMS VOLTAGE? é' || fail "é piped in: $(screen | grep VOLTAGE)"

# Ctrl-Z typed as a character, once the terminal's suspend key is off (Wine
# leaves it to the terminal); then a break at the question: *Break*, 130.
start_pane bash -c 'stty susp undef && exec "$0" "$@"' wine "$EXE" --printer none --quiet
keys Enter
wait_for "ENTER AC RMS VOLTAGE? "
keys -l 1
keys C-z
wait_for "ENTER AC RMS VOLTAGE? 1→"
keys BSpace
keys -l 2
keys C-c
wait_for "*Break*"
wait_status 130
screen | grep -qx 'ENTER AC RMS VOLTAGE? 12' || fail "the question was not left in view"
screen | grep -A1 -x 'ENTER AC RMS VOLTAGE? 12' | tail -1 | grep -qx '\*Break\*' ||
  fail "*Break* is not on the row after the question"
# What the shell writes next is in its own colours, and so is the rest.
keys "echo next line" Enter
wait_for "next line"
! screen_with_attributes | sed -n '/^next line/,$p' | grep -qF $'\e[44m' ||
  fail "blue left below the shell's output"
echo "console: all pass"
