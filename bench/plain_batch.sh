#!/usr/bin/env bash
# Plain mode in batch, as a whole process: 1000 calculations in one run of
# rlcalc beside bc -l doing the same arithmetic (medians of interleaved runs),
# the write() calls per calculation, with all input there and with input that
# comes a line at a time, and the peak memory.
#
#   bench/plain_batch.sh [RLCALC]     RUNS=n sets the number of timed runs
set -euo pipefail
export LC_ALL=C
source "$(dirname "$0")/lib.bash"

rlcalc=${1:-build-release/rlcalc}
runs=${RUNS:-11}
calculations=1000
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The same four values go to both: volts, amps, hertz and a power factor.
values() {
  local i
  for ((i = 1; i <= $1; i++)); do
    echo "$((100 + i % 50)) $((1 + i % 9)) $((50 + i % 11)) .$((1 + i % 9))"
  done
}
values $calculations >"$work/values"

# The answers: any key to continue, the four values, no printout, and
# another calculation until the last.
answers() {
  printf '\n'
  head -n "$1" "$work/values" | awk -v n="$1" '{
    print $1; print $2; print $3; print $4; print "N"; print (NR < n ? "Y" : "N") }'
}
answers $calculations >"$work/keys"

{
  echo 'scale=8; pi=4*a(1)'
  while read -r v c f p; do
    echo "v=$v; c=$c; f=$f; p=$p; z=v/c; r=z*p; x=sqrt(z*z-r*r); l=x/(2*pi*f)*1000; w=v*c*p; r; x; l; w"
  done <"$work/values"
} >"$work/bc.in"

run_rlcalc() { "$rlcalc" --printer none <"$work/keys" >/dev/null; }
run_bc() { bc -l <"$work/bc.in" >/dev/null; }

if ! command -v bc >/dev/null; then
  echo "plain_batch: bc not found; the batch timing is skipped (apt-get install bc)"
else
  side_by_side "$runs" run_rlcalc run_bc
  awk -v r="$A_US" -v b="$B_US" -v n=$calculations 'BEGIN {
    printf "plain batch, %d calculations: rlcalc %.2f ms, bc -l %.2f ms, rlcalc/bc %.2fx\n",
           n, r / 1e3, b / 1e3, r / b }'
fi

if ! command -v strace >/dev/null; then
  echo "plain_batch: strace not found; the write() counts are skipped (apt-get install strace)"
else
  strace -f -qq -e trace=write -o "$work/trace" "$rlcalc" --printer none <"$work/keys" >/dev/null
  writes=$(grep -c 'write(' "$work/trace" || true)
  awk -v w="$writes" -v n=$calculations 'BEGIN {
    printf "plain batch: %d write() calls, %.3f per calculation\n", w, w / n }'

  # Input that arrives a line at a time: every line's first key is a wait
  # that blocks.
  answers 5 >"$work/paced"
  count=$(wc -l <"$work/paced")
  {
    while IFS= read -r line; do
      sleep 0.05
      printf '%s\n' "$line"
    done <"$work/paced"
  } | strace -f -qq -e trace=write -o "$work/trace_paced" "$rlcalc" --printer none >/dev/null
  writes=$(grep -c 'write(' "$work/trace_paced" || true)
  awk -v w="$writes" -v k="$count" 'BEGIN {
    printf "plain, a line at a time: %d write() calls for %d blocking key waits and the end\n",
           w, k }'
fi

if [ -x /usr/bin/time ]; then
  kb=$(/usr/bin/time -f %M "$rlcalc" --printer none <"$work/keys" 2>&1 >/dev/null | tail -1)
  echo "plain batch: peak memory ${kb} KB"
else
  echo "plain_batch: /usr/bin/time not found; the peak memory is skipped (apt-get install time)"
fi
