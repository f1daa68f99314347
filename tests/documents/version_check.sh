#!/bin/sh
# version_check.sh SOURCE PROGRAM...: the version stands in the changelog's top entry alone,
# which project() reads. Fails, naming each place, where a text that ships spells a version:
# the manual pages and their preamble (whose .TH takes @VERSION@ from the build), the READMEs
# of the archives and zips (@VERSION@, @FOLDER@), README.md, HACKING.md and DOWNLOADS.md
# (which write "*" in a download's name).
set -eu
source=$1
shift
[ $# -gt 0 ] || { echo "version_check.sh: no program named"; exit 1; }
status=0
texts="README.md HACKING.md DOWNLOADS.md packaging/README-windows.txt packaging/README-linux.md man/preamble.man"
for program; do
  page=man/$program.1
  if [ ! -f "$source/$page" ]; then
    echo "$page: no manual page for the program $program"; status=1; continue
  fi
  grep -q '^\.TH .* "console-programs @VERSION@" ' "$source/$page" ||
    { echo "$page: its .TH does not take the version from the build (\"console-programs @VERSION@\")"; status=1; }
  texts="$texts $page"
done
# A version: three numbers with points, or one number behind the package's name or "version".
for text in $texts; do
  spelled=$(grep -nE '[0-9]+\.[0-9]+\.[0-9]+|console-programs[-_ (]+v?[0-9]|[Vv]ersion v?[0-9]' "$source/$text" || true)
  if [ -n "$spelled" ]; then
    printf '%s\n' "$spelled" | sed "s|^|$text:|; s|\$|  (a version written here: the build fills in @VERSION@)|"
    status=1
  fi
done
[ $status -ne 0 ] || echo "no text spells a version: each takes the changelog's top entry from the build"
exit $status
