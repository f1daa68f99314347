#!/bin/sh
# planted_check.sh MESSAGE COMMAND...: runs a check given what it must refuse (a program named
# planted after the build's, or another target's rule): it must fail, its exit status not 0,
# and say MESSAGE. A check that passes whatever its status, skips a name it is given, or
# exits before its own verdict fails here.
set -u
message=$1
shift
out=$("$@" 2>&1)
status=$?
if [ $status -eq 0 ] || ! printf '%s\n' "$out" | grep -qF -- "$message"; then
  printf '%s\n' "$out" | tail -n 20
  echo "given what it must refuse, $(basename "$2") exited with status $status, and was to fail saying: $message"
  exit 1
fi
echo "$(basename "$2") fails (status $status) saying: $message"
