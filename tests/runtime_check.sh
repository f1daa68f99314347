#!/bin/sh
# runtime_check.sh READELF DIR: fails, naming the library, where a program's NEEDED names a
# C++ runtime library. The programs take nothing from it on Linux, so that no start loads it.
# DIALOGUE_PROGRAM_DIR, as for the other tests, checks another build's programs instead.
set -eu
readelf=$1 dir=${DIALOGUE_PROGRAM_DIR:-$2}
if [ "${DIALOGUE_TARGET:-}" = windows ]; then
  echo "the Windows programs link their C++ runtime in: nothing to check"; exit 77
fi
status=0
for program in parity segment area modtext; do
  dynamic=$("$readelf" -dW "$dir/$program") || { echo "$readelf cannot read $dir/$program"; exit 1; }
  needed=$(printf '%s\n' "$dynamic" | sed -n 's/.*(NEEDED).*\[\(.*\)\]$/\1/p')
  # Not even libc: not a dynamically linked program, or not what readelf prints.
  [ -n "$needed" ] || { echo "$program: readelf shows no NEEDED library"; exit 1; }
  for library in $needed; do
    case $library in
      libstdc++.so* | libc++.so* | libc++abi.so* | libunwind.so* | libgcc_s.so*)
        echo "$program needs $library, a C++ runtime library"; status=1 ;;
    esac
  done
  echo "$program needs:" $needed
done
exit $status
