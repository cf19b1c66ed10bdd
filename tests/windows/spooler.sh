#!/usr/bin/env bash
# The Windows spooler, as Wine gives it: the queues of a CUPS scheduler. The
# test runs a scheduler of its own (its own folders and socket, reached
# through CUPS_SERVER) with raw queues whose backend writes each job to a
# file of its own, and a Wine prefix of its own that knows those queues, so
# that no other test sees a printer and no real one is ever used.
# PRN, a printer by its name, and the default with no --printer each give one
# spooler job a report, byte for byte the terminal edition's report; a queue
# that refuses jobs is a device fault.
set -euo pipefail
# Kept beside the shared prefix, made once: it holds the test's queues.
export WINEPREFIX=$(dirname "$(realpath "$1")")/wine-spooler
source "$(dirname "$0")/lib.bash"
command -v cupsd >/dev/null || fail "cupsd is missing (Debian's cups; tools/deps windows installs it)"

cups=$WORK/cups
mkdir -p "$cups"/{etc,spool,cache,state,log,tmp,bin/backend,jobs}
for part in /usr/lib/cups/*; do
  [[ $(basename "$part") == backend ]] || ln -s "$part" "$cups/bin/"
done
# Each job to a file of its own, in the folder the device names.
cat >"$cups/bin/backend/jobfile" <<'EOF'
#!/bin/sh
if [ $# -eq 0 ]; then echo 'direct jobfile "Unknown" "Job files"'; exit 0; fi
folder=${DEVICE_URI#jobfile:}
if [ $# -ge 6 ]; then cat "$6" >"$folder/job-$1"; else cat >"$folder/job-$1"; fi
EOF
# A backend the scheduler runs as root must be its owner's alone.
chmod 700 "$cups/bin/backend/jobfile"
cat >"$cups/etc/cupsd.conf" <<EOF
Listen $cups/socket
LogLevel warn
WebInterface No
Browsing No
DefaultAuthType None
<Location />
  Order allow,deny
  Allow all
</Location>
<Policy default>
  <Limit All>
    Order deny,allow
  </Limit>
</Policy>
EOF
cat >"$cups/etc/cups-files.conf" <<EOF
ServerRoot $cups/etc
StateDir $cups/state
CacheDir $cups/cache
RequestRoot $cups/spool
TempDir $cups/tmp
ServerBin $cups/bin
DataDir /usr/share/cups
AccessLog $cups/log/access_log
ErrorLog $cups/log/error_log
PageLog $cups/log/page_log
EOF
export CUPS_SERVER=$cups/socket
cupsd -f -c "$cups/etc/cupsd.conf" -s "$cups/etc/cups-files.conf" >"$cups/log/stdout" 2>&1 &
scheduler=$!
stop_scheduler() {
  kill "$scheduler" 2>/dev/null || true
  wineserver -k 2>/dev/null || true
  cleanup
}
trap stop_scheduler EXIT
for _ in $(seq 100); do
  lpstat -r >/dev/null 2>&1 && break
  sleep 0.1
done
lpstat -r >/dev/null 2>&1 || fail "the scheduler did not start: $(cat "$cups/log/error_log")"

# Raw queues pass the report on untouched (CUPS warns that they are old).
for queue in rlcalc-default rlcalc-named rlcalc-refusing; do
  lpadmin -p "$queue" -v "jobfile:$cups/jobs" -E -m raw 2>/dev/null
done
lpadmin -d rlcalc-default
cupsreject rlcalc-refusing
# Wine takes the scheduler's queues into its own list when it updates the
# prefix.
wineboot -u >/dev/null 2>&1 || fail "cannot update the Wine prefix"

one_report=$'\n120\n10\n60\n.8\nY\nN\n'
two_reports=$'\n120\n10\n60\n.8\nY\nY\n120\n10\n60\n.8\nY\nN\n'
report=$FIXTURES/worked_example.report

# jobs_of QUEUE COUNT: waits until the queue's jobs are all written, then
# checks that there are COUNT of them, each the report.
jobs_of() {
  local queue=$1 count=$2 id
  for _ in $(seq 100); do
    [[ -z $(lpstat -o "$queue" 2>/dev/null) ]] && break
    sleep 0.1
  done
  local ids
  ids=$(lpstat -W completed -o "$queue" | awk '{print $1}' | sed 's/.*-//' | sort -n)
  [[ $(wc -w <<<"$ids") == "$count" ]] || fail "$queue: $(wc -w <<<"$ids") jobs, not $count"
  for id in $ids; do
    cmp -s "$cups/jobs/job-$id" "$report" || fail "$queue: job $id is not the report"
  done
}

exe --printer PRN <<<"$two_reports" >/dev/null || fail "PRN: exit status $?"
jobs_of rlcalc-default 2
exe --printer rlcalc-named <<<"$one_report" >/dev/null || fail "a printer by name: exit status $?"
jobs_of rlcalc-named 1
env -u RLCALC_PRINTER bash -c "cd '$WORK' && timeout 60 wine '$EXE'" <<<"$one_report" >/dev/null ||
  fail "the default printer: exit status $?"
jobs_of rlcalc-default 3
[[ ! -e $WORK/rlcalc-report.txt ]] || fail "the default printer: the report went to a file"

set +e
exe --printer rlcalc-refusing <<<"$one_report" >"$WORK/out" 2>"$WORK/err"
status=$?
set -e
[[ $status == 25 ]] || fail "a refusing queue: exit status $status, not 25"
grep -q 'Device Fault' "$WORK/out" || fail "a refusing queue: $(lf "$WORK/out" | tail -2)"
# It says that the printer refused the job, names it, then gives the
# system's words.
[[ $(lf "$WORK/err") =~ ^"rlcalc: printer 'rlcalc-refusing' refused the job: ".+ ]] ||
  fail "a refusing queue: stderr: $(cat "$WORK/err")"
echo "spooler: PRN, a named printer and the default each gave one job a report; a refusing queue faulted"
