#!/bin/sh
# planted_check.sh COMMAND...: runs a check of every program with the build's list and one
# name more, "planted", that names no program, as COMMAND's last argument: the check must
# fail, naming it. A check that skips a name it is given would pass here.
set -u
out=$("$@" planted 2>&1)
status=$?
if [ $status -eq 0 ] || ! printf '%s\n' "$out" | grep -q planted; then
  printf '%s\n' "$out" | tail -n 20
  echo "given a program named planted, which is not built, $(basename "$2") exited $status without naming it"
  exit 1
fi
echo "$(basename "$2") fails on the planted program: $(printf '%s\n' "$out" | grep planted | head -n 1)"
