#!/bin/sh
# case_tables_check.sh DIALOGUE_TESTS PROGRAM...: fails, naming each program, where the dialogue
# tests hold no table of cases for it: Cases/<Program>Table, in tests/programs/<program>_test.cpp.
set -eu
tests=$1
shift
[ $# -gt 0 ] || { echo "case_tables_check.sh: no program named"; exit 1; }
listed=$("$tests" --gtest_list_tests)
status=0
for program; do
  table=$(printf '%s' "$program" | cut -c 1 | tr a-z A-Z)$(printf '%s' "$program" | cut -c 2-)Table
  if printf '%s\n' "$listed" | grep -qx "Cases/$table\."; then
    echo "$program: Cases/$table"
  else
    echo "$program has no table of cases: write Cases/$table in tests/programs/${program}_test.cpp"
    status=1
  fi
done
exit $status
