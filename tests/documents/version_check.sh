#!/bin/sh
# version_check.sh VERSION SOURCE PROGRAM...: the version stands in project() alone. Fails,
# naming each place, where a text that ships spells a version: the manual pages (whose .TH
# takes @VERSION@ from the build), the READMEs of the archives and zips (@VERSION@,
# @FOLDER@), README.md, HACKING.md and DOWNLOADS.md (which write "*" in a download's name).
# Only the changelog spells versions, its history, and its top entry must be VERSION.
set -eu
version=$1 source=$2
shift 2
[ $# -gt 0 ] || { echo "version_check.sh: no program named"; exit 1; }
status=0
texts="README.md HACKING.md DOWNLOADS.md packaging/README-windows.txt packaging/README-linux.md"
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
head -n 1 "$source/packaging/changelog" | grep -q "^console-programs ($version) " ||
  { echo "packaging/changelog: its top entry is not $version: $(head -n 1 "$source/packaging/changelog")"; status=1; }
[ $status -ne 0 ] || echo "no text spells a version, and the changelog's top entry is $version"
exit $status
