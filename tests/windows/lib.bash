# Shared by the Windows edition's tests: rlcalc.exe under Wine, with a
# prefix of its own in the build folder (made once, then kept), and the
# terminal edition beside it where a screen is compared. The tmux panes are
# the terminal edition's own test library's.
# Usage: bash script.sh build-windows/rlcalc.exe build/rlcalc

EXE=$(realpath "${1:?usage: bash script.sh rlcalc.exe native-rlcalc}")
NATIVE=$(realpath "${2:?usage: bash script.sh rlcalc.exe native-rlcalc}")
FIXTURES=$(realpath "$(dirname "${BASH_SOURCE[0]}")/../e2e/fixtures")
export WINEPREFIX=${WINEPREFIX:-$(dirname "$EXE")/wine} WINEARCH=win64 WINEDEBUG=-all
# Wine starts and draws more slowly than a terminal.
WAIT_TENTHS=200
# shellcheck source=../e2e/tmux/lib/session.bash
source "$(dirname "${BASH_SOURCE[0]}")/../e2e/tmux/lib/session.bash" "$NATIVE"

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

# start_pane PROGRAM ARGS...: in $WORK, after the shell has set its title
# and written a line of its own, in a pane PANE_WIDTH columns wide (80 when
# unset); waits for the first screen.
start_pane() {
  COLUMNS_AT_START=${PANE_WIDTH:-80}
  start_command bash -c 'cd "$0" && printf "\e]2;%s\a" "the shell'"'"'s title" &&
    echo "the shell'"'"'s own line" && exec "$@"' "$WORK" "$@"
}
start_console() { start_pane wine "$EXE" --printer none --quiet "$@"; }
start_terminal() { start_pane "$NATIVE" --printer none --quiet "$@"; }
