#!/bin/sh
# Installs the build under a fresh DESTDIR, looks for each file in the folder configured for
# it, runs an installed program on one case, and lints every installed manual page: any
# message, style included, fails.
# install_check.sh CMAKE BUILD ROOT BINDIR MANDIR DOCDIR CONFIG PROGRAM...: the folders are the absolute
# ones that GNUInstallDirs gives (CMAKE_INSTALL_FULL_*), which land under ROOT like every other
# file, so nothing is written outside it whatever DESTDIR the caller exported; CONFIG is the
# configuration to install, which a multi-config build needs (empty: the build's own).
set -eu
cmake=$1 build=$2 root=$3 bindir=$4 mandir=$5 docdir=$6 config=$7
shift 7
[ $# -gt 0 ] || { echo "install_check.sh: no program named"; exit 1; }
[ "${root#/}" != "$root" ] || { echo "not an absolute DESTDIR: $root"; exit 1; }
rm -rf "$root"
DESTDIR=$root "$cmake" --install "$build" ${config:+--config "$config"} >/dev/null

status=0
for program; do
  [ -x "$root$bindir/$program" ] || { echo "not installed: $bindir/$program"; status=1; }
  [ -f "$root$mandir/man1/$program.1.gz" ] || { echo "not installed: $mandir/man1/$program.1.gz"; status=1; }
done
for file in "$docdir/copyright" "$docdir/changelog.gz"; do
  [ -f "$root$file" ] || { echo "not installed: $file"; status=1; }
done

expected='Enter text >
The modified text is 
hELLO##wORLD#53'
actual=$(printf 'Hello, World 42\n' | "$root$bindir/modtext") || true
[ "$actual" = "$expected" ] || { echo "installed modtext wrote: $actual"; status=1; }

if command -v mandoc >/dev/null; then
  lint() { gzip -dc "$1" | mandoc -T lint -W all 2>&1; }
elif command -v groff >/dev/null; then
  lint() { gzip -dc "$1" | groff -man -ww -z 2>&1; }
else
  echo "neither mandoc nor groff is installed: cannot lint the manual pages (apt-get install mandoc)"; exit 1
fi
for page in "$root$mandir"/man1/*.1.gz; do
  warnings=$(lint "$page")
  [ -z "$warnings" ] || { echo "$warnings"; status=1; }
done
exit $status
