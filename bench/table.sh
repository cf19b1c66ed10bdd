#!/usr/bin/env bash
# The table mode on 1,000,000 random circuits, beside mawk running the same
# four formulas in double precision on the same file and writing a row of
# the same shape (medians of interleaved runs, output to a file), and the
# peak memory of the table mode at two lengths of table.
#
#   bench/table.sh [RLCALC]     RUNS=n sets the number of timed runs
set -euo pipefail
export LC_ALL=C
source "$(dirname "$0")/lib.bash"

rlcalc=${1:-build-release/rlcalc}
runs=${RUNS:-5}
rows=1000000
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

if ! command -v mawk >/dev/null; then
  echo "table: mawk not found; the table timing is skipped (apt-get install mawk)"
  exit 0
fi

# Volts, amps, hertz and a power factor, with the digits people type.
mawk -v n=$rows 'BEGIN {
  srand(31)
  print "voltage,current,frequency,power_factor"
  for (i = 0; i < n; i++)
    printf "%.1f,%.2f,%d,%.2f\n", 1 + rand() * 999, 0.1 + rand() * 99, 1 + int(rand() * 999), rand()
}' >"$work/circuits.csv"

cat >"$work/formulas.awk" <<'AWK'
BEGIN {
  FS = ","
  pi = atan2(0, -1)
  print "line,voltage,current,frequency,power_factor,resistor_ohms,reactance_ohms,inductor_mh,power_watts,error,code"
}
NR > 1 {
  z = $1 / $2; r = z * $4; x = sqrt(z * z - r * r); l = x / (2 * pi * $3) * 1000; w = $2 * $2 * r
  printf "%d,%s,%s,%s,%s,%.7g,%.7g,%.7g,%.7g,,\n", NR, $1, $2, $3, $4, r, x, l, w
}
AWK

run_rlcalc() { "$rlcalc" --table "$work/circuits.csv" >"$work/rlcalc.out"; }
run_mawk() { mawk -f "$work/formulas.awk" "$work/circuits.csv" >"$work/mawk.out"; }

side_by_side "$runs" run_rlcalc run_mawk
[[ $(wc -l <"$work/rlcalc.out") == $((rows + 1)) ]] || { echo "table: rows missing" >&2; exit 1; }
awk -v r="$A_US" -v m="$B_US" -v n=$rows 'BEGIN {
  printf "table, %d circuits: rlcalc %.0f ms (%.2f M rows/s), mawk %.0f ms, rlcalc/mawk %.2fx the time\n",
         n, r / 1e3, n / r, m / 1e3, r / m }'

if [ -x /usr/bin/time ]; then
  head -n 10001 "$work/circuits.csv" >"$work/short.csv"
  short=$(/usr/bin/time -f %M "$rlcalc" --table "$work/short.csv" 2>&1 >/dev/null | tail -1)
  long=$(/usr/bin/time -f %M "$rlcalc" --table "$work/circuits.csv" 2>&1 >/dev/null | tail -1)
  echo "table: peak memory ${short} KB at 10,000 rows, ${long} KB at $rows rows"
else
  echo "table: /usr/bin/time not found; the peak memory is skipped (apt-get install time)"
fi
