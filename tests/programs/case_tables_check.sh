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
# The test names of a suite: its lines up to the next suite's.
suite() { printf '%s\n' "$listed" | sed -n "/^$1\.\$/,/^[^ ]/ s/^  \([^ ]*\).*/\1/p"; }
faults=$(suite 'Faults\/StreamFaults')
sessions=$(suite 'Sessions\/AtConsole')
status=0
for program; do
  first=$(printf '%s' "$program" | cut -c 1 | tr '[:lower:]' '[:upper:]')
  rest=$(printf '%s' "$program" | cut -c 2-)
  table=${first}${rest}Table
  missing=
  printf '%s\n' "$listed" | grep -qx "Cases/$table\." || missing="$missing, a table of cases (Cases/$table in tests/programs/${program}_test.cpp)"
  printf '%s\n' "$faults" | grep -q "/${program}_" || missing="$missing, stream-fault rows (tests/programs/stream_faults_test.cpp)"
  printf '%s\n' "$sessions" | grep -qx "[^/]*/$program" || missing="$missing, a console session (tests/programs/console_test.cpp)"
  if [ -n "$missing" ]; then
    echo "$program lacks${missing#,}"
    status=1
  else
    echo "$program: Cases/$table, stream-fault rows, a console session"
  fi
done
exit $status
