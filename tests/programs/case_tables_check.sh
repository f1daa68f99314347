#!/bin/sh
# case_tables_check.sh DIALOGUE_TESTS PROGRAM...: fails, naming each program and what it lacks,
# where the dialogue tests hold for it no table of cases (Cases/<Program>Table, in
# tests/programs/<program>_test.cpp), no stream-fault rows (stream_faults_test.cpp) or no
# console session (console_test.cpp).
set -eu
tests=$1
shift
[ $# -gt 0 ] || { echo "case_tables_check.sh: no program named"; exit 1; }
listed=$("$tests" --gtest_list_tests)
# Each test as SUITE.NAME.
names=$(printf '%s\n' "$listed" | awk '/^[^ ]/ { suite = $1 } /^  / { print suite $1 }')
# need PATTERN WHAT: WHAT is missing unless a test's whole name matches PATTERN.
need() { printf '%s\n' "$names" | grep -qx -- "$1" || missing="$missing, $2"; }
status=0
for program; do
  table=Cases/$(echo "$program" | awk '{ print toupper(substr($0, 1, 1)) substr($0, 2) }')Table
  missing=
  need "$table\..*" "a table of cases ($table in tests/programs/${program}_test.cpp)"
  need "Faults/StreamFaults\..*/${program}_.*" "stream-fault rows (tests/programs/stream_faults_test.cpp)"
  need "Sessions/AtConsole\.[^/]*/$program" "a console session (tests/programs/console_test.cpp)"
  if [ -n "$missing" ]; then
    echo "$program lacks${missing#,}"
    status=1
  else
    echo "$program: $table, stream-fault rows, a console session"
  fi
done
exit $status
