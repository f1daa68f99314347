#!/bin/sh
# conversion_check.sh NM OBJDUMP DIR PROGRAM...: fails, naming the symbol, where a program imports or holds
# a library's conversion of decimals (strtod, strtold, __strtod_internal, from_chars): the
# readers round by their own code. nm reads the symbols of ELF files of any architecture and
# of Windows' PE files; objdump -p a PE file's imports where no symbol table is left.
# DIALOGUE_PROGRAM_DIR and DIALOGUE_EXE_SUFFIX, as for the other tests, check another build's
# programs instead.
set -eu
nm=$1 objdump=$2 dir=${DIALOGUE_PROGRAM_DIR:-$3} suffix=${DIALOGUE_EXE_SUFFIX:-}
shift 3
[ $# -gt 0 ] || { echo "conversion_check.sh: no program named"; exit 1; }
if [ "${DIALOGUE_TARGET:-}" = wasm32-wasi ]; then
  echo "no nm or objdump reads a WebAssembly module: nothing to check"; exit 77
fi
status=0
for program; do
  file=$dir/$program$suffix
  symbols=$({ "$nm" -a "$file" 2>/dev/null || true; "$nm" -D "$file" 2>/dev/null || true; } | awk 'NF >= 2 { print $NF }')
  imports=$("$objdump" -p "$file" 2>/dev/null | awk '/DLL Name:/ { pe = 1 } pe && NF >= 3 && $1 ~ /^[0-9a-f]+$/ { print $NF }')
  if [ -z "$symbols$imports" ]; then
    echo "neither $nm nor $objdump shows a symbol of $file"; status=1; continue
  fi
  found=$(printf '%s\n%s\n' "$symbols" "$imports" | grep -E 'strtod|strtold|from_chars' | sort -u | paste -s -d ' ' || true)
  if [ -n "$found" ]; then
    echo "$program holds or imports a library's conversion: $found"
    status=1
  else
    count=$(printf '%s\n%s\n' "$symbols" "$imports" | sort -u | wc -l)
    echo "$program: none of strtod, strtold, __strtod_internal, from_chars among $count symbols"
  fi
done
exit $status
