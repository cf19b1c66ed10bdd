#!/usr/bin/env bash
# The table mode under Wine: the same table through the Windows edition and
# the terminal edition gives the same bytes, apart from the Windows
# edition's CR LF line ends, in CSV and JSON Lines, from a file and from a
# pipe; the same messages and statuses.
set -euo pipefail
source "$(dirname "$0")/lib.bash"

table=$FIXTURES/table.csv
# A name beyond ASCII, which the Windows edition opens by its UTF-16.
name=tablé.csv
cp "$table" "$WORK/$name"

for format in csv json; do
  for source in file pipe; do
    set +e
    if [[ $source == file ]]; then
      exe --table --format "$format" "$name" >"$WORK/win" 2>"$WORK/win.err"
    else
      exe --table --format "$format" - <"$table" >"$WORK/win" 2>"$WORK/win.err"
    fi
    win_status=$?
    (cd "$WORK" && "$NATIVE" --table --format "$format" "$name" >"$WORK/native" 2>"$WORK/native.err")
    native_status=$?
    set -e
    what="$format from a $source"
    [[ $win_status == 65 && $native_status == 65 ]] ||
      fail "$what: exit status $win_status, the terminal edition's $native_status"
    [[ -s $WORK/win ]] || fail "$what: no rows"
    crlf_only "$WORK/win" || fail "$what: a row that does not end in CR LF"
    cmp -s <(lf "$WORK/win") "$WORK/native" || fail "$what: rows differ from the terminal edition's"
    if [[ $source == pipe ]]; then
      sed -i "s/^(standard input):/$name:/" "$WORK/win.err"
    fi
    cmp -s <(lf "$WORK/win.err") "$WORK/native.err" ||
      fail "$what: messages differ: $(lf "$WORK/win.err" | head -3)"
  done
done

# A table that is all good, one circuit, and a file that is not there.
set +e
printf '120,10,60,.8\n' | exe -t >"$WORK/one" 2>"$WORK/one.err"
status=$?
set -e
[[ $status == 0 ]] || fail "one circuit: exit status $status"
[[ $(lf "$WORK/one" | tail -1) == "1,120,10,60,.8,9.6,7.2,19.09,960,," ]] ||
  fail "one circuit: $(lf "$WORK/one")"
set +e
exe --table no-such-table.csv >/dev/null 2>"$WORK/missing.err"
status=$?
set -e
[[ $status == 66 ]] || fail "a missing table: exit status $status"
grep -q '^rlcalc: cannot open no-such-table.csv: No such file or directory' "$WORK/missing.err" ||
  fail "a missing table: $(cat "$WORK/missing.err")"

# Rows that come slowly through a pipe are answered as they come: the
# second row is written only once the first one's results are out.
rm -f "$WORK/slow" "$WORK/unanswered"
{
  echo 120,10,60,.8
  for _ in $(seq 200); do
    grep -q '^1,120,10,60,.8,9.6,' "$WORK/slow" 2>/dev/null && break
    sleep 0.1
  done
  grep -q '^1,120,10,60,.8,9.6,' "$WORK/slow" || echo >"$WORK/unanswered"
  echo 1,1,1,1
} | exe -t >"$WORK/slow"
[[ ! -e $WORK/unanswered ]] || fail "a row from a pipe was not answered before the next came"
[[ $(lf "$WORK/slow" | tail -1) == "2,1,1,1,1,1,0,0,1,," ]] || fail "slow rows: $(lf "$WORK/slow")"

echo "table mode under Wine: the terminal edition's bytes, with CR LF"
