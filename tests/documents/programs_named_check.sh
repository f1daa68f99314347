#!/bin/sh
# programs_named_check.sh SOURCE PROGRAM...: fails, naming the text and the program, where a
# text for users that lists the programs misses one: the READMEs, DOWNLOADS.md, the
# changelog, and each manual page's SEE ALSO, which names every other program.
set -eu
cd "$1"
shift
[ $# -gt 0 ] || { echo "programs_named_check.sh: no program named"; exit 1; }
status=0
for page; do
  for text in README.md DOWNLOADS.md packaging/README-windows.txt packaging/README-linux.md packaging/changelog; do
    grep -qw -- "$page" "$text" || { echo "$text does not name $page"; status=1; }
  done
  [ -f "man/$page.1" ] || { echo "man/$page.1: no manual page for $page"; status=1; continue; }
  see_also=$(sed -n '/^\.SH "\{0,1\}SEE ALSO/,/^\.SH [^S]/p' "man/$page.1")
  for program; do
    [ "$program" = "$page" ] || printf '%s\n' "$see_also" | grep -qw -- "$program" ||
      { echo "man/$page.1: its SEE ALSO does not name $program"; status=1; }
  done
done
[ $status -ne 0 ] || echo "every text that lists the programs names each of: $*"
exit $status
