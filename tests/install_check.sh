#!/bin/sh
# Installs the build into a fresh prefix, runs an installed program on one case, and lints
# every installed manual page: any message, style included, fails.
# install_check.sh CMAKE BUILD PREFIX [CONFIG]: CONFIG is the configuration to install, which
# a multi-config build needs.
set -eu
cmake=$1 build=$2 prefix=$3 config=${4:-}
rm -rf "$prefix"
"$cmake" --install "$build" --prefix "$prefix" ${config:+--config "$config"} >/dev/null

for program in parity segment area modtext; do
  [ -x "$prefix/bin/$program" ] || { echo "not installed: bin/$program"; exit 1; }
  [ -f "$prefix/share/man/man1/$program.1.gz" ] || { echo "not installed: share/man/man1/$program.1.gz"; exit 1; }
done

expected='Enter text >
The modified text is 
hELLO##wORLD#53'
actual=$(printf 'Hello, World 42\n' | "$prefix/bin/modtext")
[ "$actual" = "$expected" ] || { echo "installed modtext wrote: $actual"; exit 1; }

if command -v mandoc >/dev/null; then
  lint() { gzip -dc "$1" | mandoc -T lint -W all 2>&1; }
elif command -v groff >/dev/null; then
  lint() { gzip -dc "$1" | groff -man -ww -z 2>&1; }
else
  echo "neither mandoc nor groff is installed: cannot lint the manual pages (apt-get install mandoc)"; exit 1
fi
status=0
for page in "$prefix"/share/man/man1/*.1.gz; do
  warnings=$(lint "$page")
  if [ -n "$warnings" ]; then
    echo "$warnings"; status=1
  fi
done
exit $status
