#!/usr/bin/env bash
# Wine's console window, the nearest thing here to a double-click start:
# `wine start` opens a console of the program's own, in a window on an X
# server of the test's own. The cursor stands at the answer; at the end the
# last screen stays, with the title saying so, until a key is pressed, and
# the status is then 0.
set -euo pipefail
source "$(dirname "$0")/lib.bash"

Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$WORK/display" 2>/dev/null &
XVFB=$!
STARTER=""
end_window() {
  [[ -z $STARTER ]] || kill "$STARTER" 2>/dev/null || true
  kill "$XVFB" 2>/dev/null || true
  cleanup
}
trap end_window EXIT
for _ in $(seq "$WAIT_TENTHS"); do
  [[ -s $WORK/display ]] && break
  sleep 0.1
done
[[ -s $WORK/display ]] || fail "Xvfb did not start"
export DISPLAY=":$(cat "$WORK/display")"
# Wine's desktop process of an earlier run without a display would take the
# window; the prefix's Wine is let end first.
timeout 30 wineserver -w || true

(cd "$WORK" && exec wine start /wait /unix "$EXE" --printer none --quiet 2>"$WORK/wine.err") &
STARTER=$!
window=""
for _ in $(seq "$WAIT_TENTHS"); do
  window=$(xdotool search --name '^rlcalc' 2>/dev/null | head -1) && [[ -n $window ]] && break
  sleep 0.1
done
[[ -n $window ]] || fail "no console window"
eval "$(xdotool getwindowgeometry --shell "$window")"
CELL_WIDTH=$((WIDTH / 80))
CELL_HEIGHT=$((HEIGHT / 25))

# lit COLUMN ROW: the cell (from 0) shows something other than the
# background, the colour of the window's last pixel, in a picture taken now.
lit() {
  import -window "$window" "$WORK/window.png"
  local background
  background=$(convert "$WORK/window.png" -format "%[hex:p{$((WIDTH - 1)),$((HEIGHT - 1))}]" info:)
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

typed() {
  xdotool type --window "$window" "$1"
  xdotool key --window "$window" Return
}

xdotool windowfocus "$window"
# PRESS ANY KEY TO CONTINUE? on row 20, then ENTER AC RMS VOLTAGE? on row
# 9: the cursor after the question's blank.
cursor_at 27 19
xdotool key --window "$window" Return
sleep 1
cursor_at 22 8
for answer in 120 10 60 .8 N N; do
  typed "$answer"
  sleep 0.5
done

title=""
for _ in $(seq "$WAIT_TENTHS"); do
  title=$(xdotool getwindowname "$window")
  [[ $title == "rlcalc - press a key to close this window" ]] && break
  sleep 0.1
done
[[ $title == "rlcalc - press a key to close this window" ]] || fail "title at the end: $title"
sleep 1
# GOODBYE, on row 22, is still in the window.
lit 0 21 || fail "the last screen is not kept"
kill -0 "$STARTER" 2>/dev/null || fail "the program ended before a key"
xdotool key --window "$window" space
set +e
wait "$STARTER"
status=$?
set -e
STARTER=""
[[ $status == 0 ]] || fail "exit status $status after the key"
! xdotool search --name '^rlcalc' >/dev/null 2>&1 || fail "the window stayed after the key"
echo "window: the cursor at the answer, the last screen kept until a key, status 0"
