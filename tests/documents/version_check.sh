#!/bin/sh
# version_check.sh SOURCE PROGRAM...: the version stands in the changelog's top entry alone,
# which project() reads. Fails, naming each place, where a text that ships spells a version:
# the manual pages and their preamble (whose .TH takes @VERSION@ from the build), the READMEs
# of the archives and zips (@VERSION@, @FOLDER@), README.md, HACKING.md and DOWNLOADS.md
# (which write "*" in a download's name).
set -eu
cd "$1"
shift
[ $# -gt 0 ] || { echo "version_check.sh: no program named"; exit 1; }
status=0
for program; do
  if [ ! -f "man/$program.1" ]; then
    echo "man/$program.1: no manual page for the program $program"; status=1
  elif ! grep -q '^\.TH .* "console-programs @VERSION@" ' "man/$program.1"; then
    echo "man/$program.1: its .TH does not take the version from the build (\"console-programs @VERSION@\")"; status=1
  fi
done
# A version: three numbers with points, or one number behind the package's name or "version".
if grep -nE '[0-9]+\.[0-9]+\.[0-9]+|console-programs[-_ (]+v?[0-9]|[Vv]ersion v?[0-9]' README.md HACKING.md \
  DOWNLOADS.md packaging/README-windows.txt packaging/README-linux.md man/preamble.man man/*.1 |
  sed 's|$|  (a version written here: the build fills in @VERSION@)|' | grep .; then
  status=1
fi
[ $status -ne 0 ] || echo "no text spells a version: each takes the changelog's top entry from the build"
exit $status
