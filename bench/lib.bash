# Shared by the benchmark scripts.

# Microseconds, read without starting a process.
now() { echo "${EPOCHREALTIME/./}"; }

# side_by_side RUNS A B: runs the commands A and B once each to warm up, then
# RUNS times in turn, one after the other; sets A_US and B_US to the median
# microseconds of each.
side_by_side() {
  local runs=$1 a=$2 b=$3 i t0 t1 t2 times_a=() times_b=()
  "$a"
  "$b"
  for ((i = 0; i < runs; i++)); do
    t0=$(now); "$a"; t1=$(now); "$b"; t2=$(now)
    times_a+=($((t1 - t0)))
    times_b+=($((t2 - t1)))
  done
  A_US=$(printf '%s\n' "${times_a[@]}" | sort -n | awk '{ a[NR] = $1 } END { print a[int((NR + 1) / 2)] }')
  B_US=$(printf '%s\n' "${times_b[@]}" | sort -n | awk '{ a[NR] = $1 } END { print a[int((NR + 1) / 2)] }')
}
