#!/bin/sh
# version_resource_check.sh SOURCE_DIR PROGRAM.exe...: each Windows program's version resource,
# as binutils' windres reads it back out of the .exe, names console-programs at the version of
# the changelog's top entry, in the strings and in the fixed part; its description is the line
# under NAME of the program's manual page, the copyright the licence's line.
set -eu
source=$1
shift
[ $# -gt 0 ] || { echo "version_resource_check.sh: no program named"; exit 1; }
windres=$(command -v x86_64-w64-mingw32-windres || command -v windres) ||
  { echo "no windres (Debian: apt-get install binutils-mingw-w64-x86-64)"; exit 1; }
version=$(sed -n '1s/^console-programs (\([0-9]*\.[0-9]*\.[0-9]*\)) .*/\1/p' "$source/packaging/changelog")
numbers=$(echo "$version" | sed 's/\./, /g')
copyright=$(grep -m 1 '^Copyright ' "$source/LICENSE")
status=0
for exe; do
  program=$(basename "$exe" .exe)
  [ -f "$source/man/$program.1" ] || { echo "$exe: no manual page man/$program.1 to take its description from"; status=1; continue; }
  # The line under NAME, with a capital first.
  description=$(sed -n "/^\.SH NAME\$/{n;s/^$program \\\\- \(.\)/\u\1/p;}" "$source/man/$program.1")
  resource=$("$windres" -i "$exe" -O rc 2>&1) || { echo "$exe: $resource"; status=1; continue; }
  missing=
  for line in " FILEVERSION $numbers, 0" " PRODUCTVERSION $numbers, 0" "VALUE \"ProductName\", \"console-programs\"" \
    "VALUE \"FileVersion\", \"$version\"" "VALUE \"ProductVersion\", \"$version\"" \
    "VALUE \"FileDescription\", \"$description\"" "VALUE \"LegalCopyright\", \"$copyright\"" \
    "VALUE \"OriginalFilename\", \"$program.exe\""; do
    printf '%s\n' "$resource" | sed 's/^ *VALUE/VALUE/' | grep -qxF "$line" || missing="$missing
  $line"
  done
  if [ -n "$missing" ]; then
    echo "$exe: its version resource lacks:$missing"
    status=1
  else
    echo "$exe: console-programs $version, \"$description\", $copyright"
  fi
done
exit $status
