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
status=0
for program; do
  file=$dir/$program$suffix
  symbols=$({ "$nm" -a "$file" 2>/dev/null || true; "$nm" -D "$file" 2>/dev/null || true; } | awk 'NF >= 2 { print $NF }')
  imports=$("$objdump" -p "$file" 2>/dev/null | awk '/DLL Name:/ { pe = 1 } pe && NF >= 3 && $1 ~ /^[0-9a-f]+$/ { print $NF }')
  [ -n "$symbols$imports" ] || { echo "neither $nm nor $objdump shows a symbol of $file"; exit 1; }
  found=$(printf '%s\n%s\n' "$symbols" "$imports" | grep -E 'strtod|strtold|from_chars' | sort -u || true)
  if [ -n "$found" ]; then
    echo "$program holds or imports a library's conversion:" $found
    status=1
  else
    echo "$program: none of strtod, strtold, __strtod_internal, from_chars among $(printf '%s\n%s\n' "$symbols" "$imports" | sort -u | wc -l) symbols"
  fi
done
exit $status
