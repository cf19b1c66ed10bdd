# Wine's own console window on an X server of the caller's own, for the
# window test and the README's picture. Needs WORK (a folder to keep the
# display's number and Wine's messages in), WINEPREFIX, WAIT_TENTHS and fail.

# The caret stays lit: a blinking one would make no two pictures alike.
# Wine's caret takes its blink time from here, and -1 is "no blink".
steady_caret() {
  wine reg add 'HKCU\Control Panel\Desktop' /v CursorBlinkRate /t REG_SZ /d -1 /f >/dev/null 2>&1 ||
    fail "cannot stop the caret's blink"
}

# start_display: Xvfb at a fixed size and depth (DISPLAY and XVFB set);
# end_display ends it and the window's program.
start_display() {
  Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$WORK/display" 2>/dev/null &
  XVFB=$!
  STARTER=""
  for _ in $(seq "$WAIT_TENTHS"); do
    [[ -s $WORK/display ]] && break
    sleep 0.1
  done
  [[ -s $WORK/display ]] || fail "Xvfb did not start"
  export DISPLAY=":$(cat "$WORK/display")"
  # Wine's desktop process of an earlier run without a display would take
  # the window; the prefix's Wine is let end first.
  timeout 30 wineserver -w || true
}
end_display() {
  [[ -z ${STARTER:-} ]] || kill "$STARTER" 2>/dev/null || true
  [[ -z ${XVFB:-} ]] || kill "$XVFB" 2>/dev/null || true
}

# open_window EXE ARGS...: the program in a console window of its own, at
# the screen's top left (STARTER and window set, WIDTH and HEIGHT its size).
open_window() {
  (cd "$WORK" && exec wine start /wait /unix "$@" 2>"$WORK/wine.err") &
  STARTER=$!
  window=""
  for _ in $(seq "$WAIT_TENTHS"); do
    window=$(xdotool search --name '^rlcalc' 2>/dev/null | head -1) && [[ -n $window ]] && break
    sleep 0.1
  done
  [[ -n $window ]] || fail "no console window"
  xdotool windowmove "$window" 0 0
  eval "$(xdotool getwindowgeometry --shell "$window")"
  xdotool windowfocus "$window"
}

# typed TEXT: TEXT and Enter, typed into the window.
typed() {
  xdotool type --window "$window" "$1"
  xdotool key --window "$window" Return
}

# window_text [--colours]: what the window shows, read from the console by a
# probe of the build: "COLUMNS ROWS", then each row's text with the spaces at
# its end taken away, and with --colours each row's attributes, two
# hexadecimal digits a cell.
window_text() {
  timeout 30 wine "$(dirname "$EXE")/tests/windows/probes/window_text_probe.exe" "$@" </dev/null |
    sed 's/\r$//; s/ *$//'
}

# wait_title TITLE: the window's title comes to be TITLE.
wait_title() {
  local title=""
  for _ in $(seq "$WAIT_TENTHS"); do
    title=$(xdotool getwindowname "$window")
    [[ $title == "$1" ]] && return 0
    sleep 0.1
  done
  fail "title: $title, not $1"
}

# closed_with STATUS: a key closes the window, and rlcalc's status is STATUS.
closed_with() {
  xdotool key --window "$window" space
  set +e
  wait "$STARTER"
  local status=$?
  set -e
  STARTER=""
  [[ $status == "$1" ]] || fail "exit status $status after the key, not $1"
}
