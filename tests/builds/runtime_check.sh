#!/bin/sh
# runtime_check.sh READELF DIR PROGRAM...: fails, naming the library, where a program's NEEDED names a
# C++ runtime library. The programs take nothing from it on Linux, so that no start loads it.
# For the musl targets (DIALOGUE_TARGET), nothing but musl's C library, loaded by its loader,
# and neither linked statically: glibc's libc.so.6 fails too. For the static ones (the Linux
# archives, *-linux-musl-static), nothing at all, and each program static-PIE.
# DIALOGUE_PROGRAM_DIR, as for the other tests, checks another build's programs instead.
set -eu
readelf=$1 dir=${DIALOGUE_PROGRAM_DIR:-$2}
shift 2
[ $# -gt 0 ] || { echo "runtime_check.sh: no program named"; exit 1; }
case ${DIALOGUE_TARGET:-} in
  windows | wasm32-wasi) echo "the $DIALOGUE_TARGET programs are linked whole, with no NEEDED to read: nothing to check"; exit 77 ;;
  x86_64-linux-musl) musl="libc.so, loaded by /lib/ld-musl-x86_64.so.1" ;;
  *-linux-musl-static) musl="nothing, loaded by nothing" ;;
  *) musl= ;;
esac
status=0
for program; do
  dynamic=$("$readelf" -dW "$dir/$program") || { echo "$readelf cannot read $dir/$program"; status=1; continue; }
  needed=$(printf '%s\n' "$dynamic" | sed -n 's/.*(NEEDED).*\[\(.*\)\]$/\1/p' | paste -s -d ' ')
  if [ -n "$musl" ]; then
    segments=$("$readelf" -hlW "$dir/$program")
    interpreter=$(printf '%s\n' "$segments" | sed -n 's/.*Requesting program interpreter: \(.*\)\]$/\1/p')
    echo "$program needs: ${needed:-nothing}, loaded by ${interpreter:-nothing}"
    if [ "${needed:-nothing}, loaded by ${interpreter:-nothing}" != "$musl" ]; then
      echo "$program: for $DIALOGUE_TARGET it should need $musl"; status=1; continue
    fi
    case $DIALOGUE_TARGET in *-static) ;; *) continue ;; esac
    # Static-PIE: a position-independent file (DYN, flagged PIE) that the kernel can load
    # anywhere, relocated by itself; its relocated data made read-only before main (RELRO,
    # BIND_NOW) and a stack that cannot be executed.
    fault=
    printf '%s\n' "$segments" | grep -q '^ *Type: *DYN ' || fault="$fault, not of type DYN"
    printf '%s\n' "$dynamic" | grep -q '(FLAGS_1).*PIE' || fault="$fault, not flagged PIE"
    printf '%s\n' "$segments" | grep -q '^ *GNU_RELRO ' || fault="$fault, no RELRO"
    printf '%s\n' "$dynamic" | grep -q '(FLAGS_1).*NOW' || fault="$fault, not BIND_NOW"
    printf '%s\n' "$segments" | grep -qE '^ *GNU_STACK .* RW +0x' || fault="$fault, its stack not RW alone"
    if [ -n "$fault" ]; then echo "$program: not static-PIE$fault"; status=1; continue; fi
    echo "$program: static-PIE (DYN, PIE, RELRO, BIND_NOW, stack RW)"
    continue
  fi
  # Not even libc: not a dynamically linked program, or not what readelf prints.
  [ -n "$needed" ] || { echo "$program: readelf shows no NEEDED library"; status=1; continue; }
  for library in $needed; do
    case $library in
      libstdc++.so* | libc++.so* | libc++abi.so* | libunwind.so* | libgcc_s.so*)
        echo "$program needs $library, a C++ runtime library"; status=1 ;;
    esac
  done
  echo "$program needs: $needed"
done
exit $status
