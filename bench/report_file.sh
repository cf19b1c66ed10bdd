#!/usr/bin/env bash
# Printing to a file: 1000 calculations with a report each, appended to one
# file, beside the same 1000 calculations without a report (the anchor),
# in turn A B A B ..., the medians, and the write() calls a report takes.
# The Windows edition under Wine too, when it has been built (make windows).
#
#   bench/report_file.sh [RLCALC [RLCALC.EXE]]     RUNS=n sets the timed runs
set -euo pipefail
export LC_ALL=C

rlcalc=${1:-build-release/rlcalc}
exe=${2:-build-windows/rlcalc.exe}
runs=${RUNS:-5}
reports=1000
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# keys Y|N: any key to continue, then the calculations, each answering the
# printout question as given, and another calculation until the last.
keys() {
  printf '\n'
  for ((i = 1; i <= reports; i++)); do
    printf '120\n10\n60\n.8\n%s\n%s\n' "$1" "$([[ $i -lt $reports ]] && echo Y || echo N)"
  done
}
keys Y >"$work/with"
keys N >"$work/without"

now() { echo "${EPOCHREALTIME/./}"; }
median() { sort -n | awk '{ a[NR] = $1 } END { print a[int((NR + 1) / 2)] }'; }

# time_ms INPUT PROGRAM ARGS...: ELAPSED becomes the milliseconds of one
# run, reports to a fresh file; a run that fails ends the benchmark. The
# screen goes to a file too: the Windows edition writes to a character
# device (/dev/null is NUL under Wine) a byte at a time.
time_ms() {
  local input=$1 start end
  shift
  rm -f "$work/reports.txt"
  start=$(now)
  "$@" --printer "$work/reports.txt" <"$input" >"$work/screen" 2>&1 ||
    { echo "$* failed: $(tail -n 3 "$work/screen")" >&2; exit 1; }
  end=$(now)
  ELAPSED=$(((end - start) / 1000))
}

# bench NAME PROGRAM...: the medians and their ratio.
bench() {
  local name=$1 with=() without=() a b
  shift
  for ((r = 0; r < runs; r++)); do
    time_ms "$work/with" "$@"
    with+=("$ELAPSED")
    time_ms "$work/without" "$@"
    without+=("$ELAPSED")
  done
  a=$(printf '%s\n' "${with[@]}" | median)
  b=$(printf '%s\n' "${without[@]}" | median)
  awk -v name="$name" -v a="$a" -v b="$b" -v n="$runs" 'BEGIN {
    printf "%s: %d calculations to a file (median of %d runs each, in turn)\n", name, 1000, n
    printf "  with a report each  %6d ms\n  without reports     %6d ms\n  ratio               %6.2f x without\n", a, b, a / b
  }'
}

bench "terminal edition" "$rlcalc"
if command -v strace >/dev/null; then
  reports=10 keys Y >"$work/ten"
  strace -f -qq -y -e trace=write -o "$work/trace" "$rlcalc" --printer "$work/ten.txt" \
    <"$work/ten" >/dev/null
  writes=$(grep -c "^[0-9 ]*write([0-9]*<$work/ten.txt>" "$work/trace" || true)
  echo "  write() calls to the file: $writes for 10 reports"
else
  echo "  strace not found; the write() count is skipped (apt-get install strace)"
fi

if [[ -f $exe ]] && command -v wine >/dev/null; then
  # Wine takes only an absolute prefix.
  export WINEPREFIX=${WINEPREFIX:-$(cd "$(dirname "$exe")" && pwd)/wine} WINEARCH=win64 WINEDEBUG=-all
  [[ -f $WINEPREFIX/system.reg ]] || wineboot -i >/dev/null 2>&1
  bench "Windows edition under Wine" wine "$exe"
else
  echo "Windows edition: not built (make windows) or no wine; skipped"
fi
