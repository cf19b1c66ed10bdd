#!/usr/bin/env bash
# Wine's console window, the nearest thing here to a double-click start:
# `wine start` opens a console of the program's own, in a window on an X
# server of the test's own. The cursor stands at the answer; the screen
# follows the window's size (centred in a larger one, the part around the
# cursor in a smaller one); at the end the last screen stays, with the title
# saying so and following the window's size, until a key is pressed, and the
# status is then 0. Keys as the window gives them: Alt and a letter, and
# Ctrl-Break. A printer fault's reason is shown below the last screen.
set -euo pipefail
source "$(dirname "$0")/lib.bash"

# shellcheck source=console-window.bash
source "$(dirname "$0")/console-window.bash"
trap 'end_display; cleanup' EXIT
start_display
open_window "$EXE" --printer none --quiet
CELL_WIDTH=$((WIDTH / 80))
CELL_HEIGHT=$((HEIGHT / 25))

# lit COLUMN ROW: the cell (from 0) shows something other than the screen's
# background, the colour of the blank cell BLANK (the window's last one when
# unset), in a picture taken now.
lit() {
  import -window "$window" "$WORK/window.png"
  local blank=(${BLANK:-$((WIDTH / CELL_WIDTH - 1)) $((HEIGHT / CELL_HEIGHT - 1))}) background
  background=$(convert "$WORK/window.png" -format \
    "%[hex:p{$((blank[0] * CELL_WIDTH)),$((blank[1] * CELL_HEIGHT))}]" info:)
  [[ $(convert "$WORK/window.png" -crop "${CELL_WIDTH}x${CELL_HEIGHT}+$(($1 * CELL_WIDTH))+$(($2 * CELL_HEIGHT))" \
    +repage -fill black -opaque "#$background" -format '%[fx:maxima>0]' info:) == 1 ]]
}

# cursor_at COLUMN ROW: the blinking cursor shows in that cell, and the cell
# after it stays blank while it blinks.
cursor_at() {
  local seen=0
  for _ in $(seq "$WAIT_TENTHS"); do
    lit "$1" "$2" && seen=1 && break
    sleep 0.1
  done
  ((seen)) || fail "no cursor at cell $1,$2"
  for _ in $(seq 10); do
    ! lit "$(($1 + 1))" "$2" || fail "something shows right of the cursor's cell $1,$2"
    sleep 0.2
  done
}

# PRESS ANY KEY TO CONTINUE? on row 20, then ENTER AC RMS VOLTAGE? on row
# 9: the cursor after the question's blank.
cursor_at 27 19
xdotool key --window "$window" Return
sleep 1
cursor_at 22 8
typed 120
sleep 0.5
typed 10
sleep 0.5
xdotool type --window "$window" 6

# The window follows its size: at 100x30 the screen is centred in the border
# colour; at 60x20 the part around the cursor shows.
xdotool windowsize "$window" $((100 * CELL_WIDTH)) $((30 * CELL_HEIGHT))
WIDTH=$((100 * CELL_WIDTH)) HEIGHT=$((30 * CELL_HEIGHT))
sleep 1
BLANK="89 26"  # the screen's last cell
cursor_at 47 12
lit 10 10 || fail "the screen is not centred in a larger window"
! lit 10 9 || fail "the screen is not centred in a larger window"
lit 9 10 || fail "no border left of the centred screen"
BLANK=""
xdotool windowsize "$window" $((60 * CELL_WIDTH)) $((20 * CELL_HEIGHT))
WIDTH=$((60 * CELL_WIDTH)) HEIGHT=$((20 * CELL_HEIGHT))
sleep 1
cursor_at 37 10
xdotool windowsize "$window" $((80 * CELL_WIDTH)) $((25 * CELL_HEIGHT))
WIDTH=$((80 * CELL_WIDTH)) HEIGHT=$((25 * CELL_HEIGHT))
sleep 1
cursor_at 37 10

typed 0
for answer in .8 N N; do
  sleep 0.5
  typed "$answer"
done

wait_title "rlcalc - press a key to close this window"
sleep 1
# GOODBYE, on row 22, is still in the window.
lit 0 21 || fail "the last screen is not kept"
kill -0 "$STARTER" 2>/dev/null || fail "the program ended before a key"
# It follows the window's size too: centred in the border colour at 100x30.
xdotool windowsize "$window" $((100 * CELL_WIDTH)) $((30 * CELL_HEIGHT))
sleep 1
window_text --colours >"$WORK/last"
[[ $(head -1 "$WORK/last") == "100 30" ]] || fail "the window at the end: $(head -1 "$WORK/last")"
grep -qx ' \{10\}GOODBYE' "$WORK/last" || fail "the last screen is not centred: $(grep GOODBYE "$WORK/last")"
[[ $(sed -n 32p "$WORK/last") == "$(printf '44%.0s' {1..100})" ]] ||
  fail "no border above the last screen: $(sed -n 32p "$WORK/last")"
[[ $(sed -n 34p "$WORK/last") == "$(printf '44%.0s' {1..10})$(printf '1F%.0s' {1..80})$(printf '44%.0s' {1..10})" ]] ||
  fail "no border beside the last screen: $(sed -n 34p "$WORK/last")"
closed_with 0
! xdotool search --name '^rlcalc' >/dev/null 2>&1 || fail "the window stayed after the key"

# Keys as Wine's window gives them: Alt and a letter is refused even when
# Alt's release carries the letter, and Ctrl-Break, which comes as a key and
# no control event, is a break.
open_window "$EXE" --printer none --quiet
cursor_at 27 19
xdotool key --window "$window" Return
cursor_at 22 8
xdotool type --window "$window" 7
xdotool keydown --window "$window" alt keydown --window "$window" x
xdotool keyup --window "$window" alt keyup --window "$window" x
xdotool key --window "$window" ctrl+a
xdotool type --window "$window" 8
cursor_at 25 8
window_text | grep -qx 'ENTER AC RMS VOLTAGE? 7☺8' ||
  fail "7 Alt+x Ctrl-A 8: $(window_text | grep VOLTAGE)"
xdotool key --window "$window" ctrl+Break
wait_title "rlcalc - press a key to close this window"
window_text | grep -A1 -x 'ENTER AC RMS VOLTAGE? 7☺8' | tail -1 | grep -qx '\*Break\*' ||
  fail "no *Break* after Ctrl-Break: $(window_text)"
closed_with 130

# A printer fault: its reason, as stderr has it, below the last screen in
# the console's own colours, with the line asking for a key; the window
# grows by them, and they stay below the screen at another size.
open_window "$EXE" --printer nowhere/report.txt --quiet
cursor_at 27 19
xdotool key --window "$window" Return
cursor_at 22 8
for answer in 120 10 60 .8 Y; do
  typed "$answer"
  sleep 0.5
done
wait_title "rlcalc - press a key to close this window"
sleep 1
reason="rlcalc: cannot open nowhere/report.txt: Path not found"
check_reason() {
  window_text --colours >"$WORK/last"
  local rows
  read -r _ rows <"$WORK/last"
  [[ $(sed -n "$((rows))p" "$WORK/last") == "$reason" ]] ||
    fail "$1: the reason is not below the screen: $(sed -n "2,$((rows + 1))p" "$WORK/last")"
  [[ $(sed -n "$((rows + 1))p" "$WORK/last") == "Press a key to close this window." ]] ||
    fail "$1: no line asking for a key: $(sed -n "$((rows + 1))p" "$WORK/last")"
  grep -q 'Device Unavailable' "$WORK/last" || fail "$1: the last screen is not above the reason"
  local colours
  colours=$(sed -n "$((2 * rows)),$((2 * rows + 1))p" "$WORK/last" | grep -oE '..' | sort -u)
  [[ $colours != 1F && $colours != 44 && $(wc -w <<<"$colours") == 1 ]] ||
    fail "$1: the reason is not in the console's own colours: $colours"
}
check_reason "at the end"
[[ $(head -1 "$WORK/last") == "80 27" ]] || fail "the window did not grow by the lines: $(head -1 "$WORK/last")"
xdotool windowsize "$window" $((100 * CELL_WIDTH)) $((30 * CELL_HEIGHT))
sleep 1
check_reason "at 100x30"
closed_with 68
echo "window: the cursor at the answer, the window's size followed, the last screen kept until a key" \
  "and following the size, Alt and a letter refused, Ctrl-Break a break, a printer fault's reason shown"
