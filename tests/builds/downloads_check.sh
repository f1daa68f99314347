#!/usr/bin/env bash
# downloads_check.sh OUTDIR [CMAKE-OPTION...]: makes every download with packaging/release into
# OUTDIR (new or empty), then checks them as a user gets them:
#   - SHA256SUMS: sha256sum -c --strict accepts it, and it has one line for each file beside
#     it and none for another;
#   - the downloads are all there: a Linux archive for each static musl preset, both Windows
#     zips, a Debian package for amd64 and for each cross preset's architecture, and the
#     source, whose README's first command builds and starts parity;
#   - each Linux archive, unpacked, through the tests of the release's build of its preset
#     (tests/builds/archive_check.sh);
#   - DOWNLOADS.md's examples, run as written against these files.
# OUTDIR is where it is typed, as packaging/release takes it. The default preset must be
# built: its tests run against the archives' programs.
set -euo pipefail
shopt -s inherit_errexit
[ $# -ge 1 ] || { echo "usage: bash tests/builds/downloads_check.sh OUTDIR [CMAKE-OPTION...]" >&2; exit 2; }
tree=$(cd "$(dirname "$0")/../.." && pwd)
bash "$tree/packaging/release" "$@"
[ -f "$1/SHA256SUMS" ] || { echo "packaging/release made no $1/SHA256SUMS in $PWD, where OUTDIR was typed"; exit 1; }
out=$(cd "$1" && pwd)
cd "$tree"
version=$(cat build-downloads/release/version.txt)

(cd "$out" && sha256sum -c --strict --quiet SHA256SUMS) || { echo "$out/SHA256SUMS does not match the files"; exit 1; }
listed=$(sed 's/^[0-9a-f]\{64\}  //' "$out/SHA256SUMS" | LC_ALL=C sort)
present=$(cd "$out" && find . -maxdepth 1 -type f ! -name SHA256SUMS -printf '%f\n' | LC_ALL=C sort)
[ "$listed" = "$present" ] || { diff <(echo "$listed") <(echo "$present"); echo "SHA256SUMS does not name each download once (< named, > present)"; exit 1; }

# The names that each kind of preset's download must have: an archive named as its preset,
# a package by the architecture's Debian name.
expected=("console-programs-$version-win64.zip" "console-programs-$version-win32.zip" "console-programs_${version}_amd64.deb")
expected+=("console-programs-$version.tar.gz" "console-programs-$version.html")
archives=$(python3 cmake/presets.py archives | cut -d " " -f 1)
[ -n "$archives" ] || { echo "cmake/presets.py archives names no preset: no Linux archive would be made"; exit 1; }
for preset in $archives; do expected+=("console-programs-$version-${preset%-static}.tar.gz"); done
names=$(python3 cmake/presets.py cross)
for triplet in $names; do
  architecture=$(dpkg-architecture -t"$triplet" -qDEB_HOST_ARCH 2>/dev/null)
  expected+=("console-programs_${version}_$architecture.deb")
done
for name in "${expected[@]}"; do
  grep -qxF "$name" <<<"$present" || { echo "the release lacks $name"; exit 1; }
done
count=$(wc -l <<<"$present")
echo "$out: $count downloads, each with its line in SHA256SUMS, which sha256sum -c --strict accepts"

for preset in $archives; do
  bash tests/builds/archive_check.sh "build-downloads/$preset" "$out/console-programs-$version-${preset%-static}.tar.gz"
done
# The source archive builds and starts parity with its README's first command, in a folder of
# its own name.
source=$PWD/build-downloads/source-check
rm -rf "$source"
mkdir -p "$source"
tar -C "$source" -xzf "$out/console-programs-$version.tar.gz"
held=$(ls "$source")
[ "$held" = "console-programs-$version" ] || { echo "the source archive does not hold one folder console-programs-$version"; exit 1; }
run=$(sed -n '1,/^## / s/^    \(cmake .*\)$/\1/p' "$source/console-programs-$version/README.md" | head -n 1)
(cd "$source/console-programs-$version" && bash -c "$run" </dev/null >"$source/run.log" 2>&1) || true
parity_alone='enter the first number  : enter the second number  : enter the third number  :  You have entered three even numbers'
last=$(tail -n 1 "$source/run.log")
[ "$last" = "$parity_alone" ] || { tail -n 30 "$source/run.log"; echo "the source archive's README command ($run) did not build and start parity"; exit 1; }
echo "console-programs-$version.tar.gz: its README's first command builds and starts parity"
rm -rf "$source"

log=build-downloads/downloads-examples.log
python3 tests/documents/check_examples.py downloads "$out" DOWNLOADS.md >"$log" 2>&1 || { cat "$log"; exit 1; }
last=$(tail -n 1 "$log")
echo "DOWNLOADS.md: $last"
