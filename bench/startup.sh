#!/usr/bin/env bash
# Start-up: one calculation in plain mode, as a whole process, beside
# /bin/true started the same way. Runs in turn, A B A B ..., and the medians.
# usage: bench/startup.sh path/to/rlcalc [runs]
set -euo pipefail
rlcalc=${1:?usage: bench/startup.sh path/to/rlcalc [runs]}
runs=${2:-200}
input=$(mktemp)
trap 'rm -f "$input"' EXIT
printf '\n120\n10\n60\n.8\nN\nN\n' >"$input"

# Microseconds one run of the command takes, its input and output as above.
run_us() {
  local start=$EPOCHREALTIME
  "$@" <"$input" >/dev/null 2>&1 || true
  local end=$EPOCHREALTIME
  echo $(((${end/./} - ${start/./})))
}

median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

ours=() anchor=()
for _ in $(seq "$runs"); do
  ours+=("$(run_us "$rlcalc" --printer none)")
  anchor+=("$(run_us /bin/true)")
done
a=$(printf '%s\n' "${ours[@]}" | median)
b=$(printf '%s\n' "${anchor[@]}" | median)
awk -v a="$a" -v b="$b" -v n="$runs" 'BEGIN {
  printf "start-up, one calculation, whole process (median of %d runs each, in turn)\n", n
  printf "  rlcalc     %6d us\n  /bin/true  %6d us\n  ratio      %6.2f x /bin/true\n", a, b, a / b
}'
