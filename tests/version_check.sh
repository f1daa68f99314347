#!/bin/sh
# version_check.sh VERSION SOURCE PROGRAM...: fails, naming each place, where a document lags
# the version of project(): the manual pages' .TH, the changelog's top entry and the package
# and archive names in README.md and DOWNLOADS.md.
set -eu
version=$1 source=$2
shift 2
[ $# -gt 0 ] || { echo "version_check.sh: no program named"; exit 1; }
status=0
for program; do
  page=man/$program.1
  grep -q "^\.TH .* \"console-programs $version\" " "$source/$page" ||
    { echo "$page: its .TH does not say console-programs $version: $(grep '^\.TH' "$source/$page")"; status=1; }
done
head -n 1 "$source/packaging/changelog" | grep -q "^console-programs ($version) " ||
  { echo "packaging/changelog: its top entry is not $version: $(head -n 1 "$source/packaging/changelog")"; status=1; }
# Every name of a package or archive, each with the line it stands on.
for text in README.md DOWNLOADS.md; do
  lagging=$(grep -noE 'console-programs[-_][0-9]+(\.[0-9]+)*' "$source/$text" | grep -v ":console-programs[-_]$version\$" || true)
  if [ -n "$lagging" ]; then
    printf '%s\n' "$lagging" | sed "s/^/$text:/; s/\$/ where $version is meant/"
    status=1
  fi
done
[ $status -ne 0 ] || echo "the pages, the changelog, README.md and DOWNLOADS.md say $version"
exit $status
