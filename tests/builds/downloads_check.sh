#!/usr/bin/env bash
# downloads_check.sh OUTDIR [CMAKE-OPTION...]: makes every download with packaging/release into
# OUTDIR (new or empty, where it is typed), then checks them as a user gets them:
#   - sha256sum -c --strict accepts SHA256SUMS, which has a line for each file beside it alone;
#   - a Linux archive for each static musl preset, both Windows zips, a Debian package for
#     amd64 and each cross preset's architecture, and the source, whose README's first
#     command builds and starts parity;
#   - each Linux archive holds one folder of its name with the archive user's README.md,
#     LICENSE, CHANGES, bin/ and share/man/man1/, and nothing else. Its bin/ passes the tests
#     of the release's build of its preset (under qemu-user, or natively on x86_64), static-PIE
#     among them; natively, its README's examples run as written, and parity loads at another
#     address in each of two runs;
#   - DOWNLOADS.md's examples run as written against these files.
# The default preset must be built: its tests run against the archives' programs.
set -euo pipefail
shopt -s inherit_errexit
[ $# -ge 1 ] || { echo "usage: bash tests/builds/downloads_check.sh OUTDIR [CMAKE-OPTION...]" >&2; exit 2; }
tree=$(cd "$(dirname "$0")/../.." && pwd -P)
bash "$tree/packaging/release" "$@"
[ -f "$1/SHA256SUMS" ] || { echo "packaging/release made no $1/SHA256SUMS in $PWD, where OUTDIR was typed"; exit 1; }
out=$(cd "$1" && pwd)
cd "$tree"
version=$(cat build-downloads/release/version.txt)

(cd "$out" && sha256sum -c --strict --quiet SHA256SUMS) || { echo "$out/SHA256SUMS does not match the files"; exit 1; }
listed=$(sed 's/^[0-9a-f]\{64\}  //' "$out/SHA256SUMS" | LC_ALL=C sort)
present=$(cd "$out" && find . -maxdepth 1 -type f ! -name SHA256SUMS -printf '%f\n' | LC_ALL=C sort)
diff <(echo "$listed") <(echo "$present") ||
  { echo "SHA256SUMS does not name each download once (< named, > present)"; exit 1; }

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
if missing=$(printf '%s\n' "${expected[@]}" | grep -vxF -- "$present"); then
  echo "the release lacks $missing"; exit 1
fi
count=$(wc -l <<<"$present")
echo "$out: $count downloads, each with its line in SHA256SUMS, which sha256sum -c --strict accepts"

# unpacked ARCHIVE FOLDER: ARCHIVE unpacked into FOLDER, emptied first, which must then hold
# one folder of the archive's name.
unpacked() {
  local held name
  name=$(basename "$1" .tar.gz)
  rm -rf "$2"
  mkdir -p "$2"
  tar -C "$2" -xzf "$1"
  held=$(ls "$2")
  [ "$held" = "$name" ] || { echo "$1 does not hold one folder $name: $held"; exit 1; }
}

# load_address PROGRAM: where PROGRAM is mapped while it waits for its first answer.
load_address() {
  local answers pid
  coproc "$1"
  # Bash unsets COPROC_PID once it has reaped the program.
  answers=${COPROC[1]} pid=$COPROC_PID
  read -r -t 10 -d : _ <&"${COPROC[0]}" || { echo "$1 asked nothing in 10 s" >&2; exit 1; }
  sed -n "\| $1\$|{s/-.*//p;q;}" "/proc/$pid/maps"
  exec {answers}>&-
  wait "$pid"
}

# archive PRESET: the Linux archive of PRESET, built in build-downloads/PRESET, as a user
# unpacks it, through that architecture's tests.
archive() {
  local build=$PWD/build-downloads/$1 name=console-programs-$version-${1%-static} programs pages top listing held log
  local last randomized first second
  # What the tests need of the build beside the archive's programs.
  cmake --build "$build" --target reader_check >"$build/reader-check.log" 2>&1 ||
    { cat "$build/reader-check.log"; exit 1; }
  mapfile -t programs <"$build/programs.txt"
  unpacked "$out/$name.tar.gz" "$build/unpacked"
  top=$build/unpacked/$name
  pages=("${programs[@]/#/share/man/man1/}")
  listing=$(printf "$name/%s\n" CHANGES LICENSE README.md "${programs[@]/#/bin/}" "${pages[@]/%/.1.gz}" | sort)
  held=$(cd "$build/unpacked" && find . ! -type d | sed 's|^\./||' | sort)
  diff <(echo "$listing") <(echo "$held") ||
    { echo "$name.tar.gz does not hold what it should (< missing, > not expected)"; exit 1; }
  held=$(find "$top/bin" ! -perm -u+x)
  [ -z "$held" ] || { echo "not executable: $held"; exit 1; }
  # The README is the archive user's, naming this archive's folder. Its examples run as written
  # where the programs run natively, as DOWNLOADS.md's are.
  grep -qxF "    \$ cd $name" "$top/README.md" || { echo "$name/README.md does not tell to cd $name"; exit 1; }
  log=$build/readme-examples.log
  if [ ! -f "$build/launcher.txt" ]; then
    python3 tests/documents/check_examples.py downloads "$out" "$top/README.md" >"$log" 2>&1 ||
      { cat "$log"; echo "$name/README.md: its examples fail"; exit 1; }
    last=$(tail -n 1 "$log")
    echo "$name/README.md: $last"
  fi

  # bin/ is a test folder of its own: the build's tests, against the programs there. The
  # conversion check (labelled symbols) needs symbols, which the stripped programs lack: it
  # reads the build's own programs, of which the archive's are stripped copies.
  cp "$build/reader_check" "$top/bin/"
  if [ -f "$build/launcher.txt" ]; then cp "$build/launcher.txt" "$top/bin/"; fi
  printf 'set(programs "%s")\ninclude("%s/CTestTestfile.cmake")\n' "$top/bin" "$build" >"$top/bin/CTestTestfile.cmake"
  log=$build/tests.log
  ctest --test-dir "$top/bin" -LE '^symbols$' --output-on-failure --no-tests=error -j "${JOBS:-4}" >"$log" 2>&1 ||
    { cat "$log"; echo "$name.tar.gz: its programs fail their tests"; exit 1; }
  grep -q 'programs_need_no_cxx_runtime .*Passed' "$log" || { echo "the static-PIE test did not run"; exit 1; }
  last=$(grep -E 'tests passed' "$log")
  log=$build/conversion.log
  DIALOGUE_PROGRAM_DIR='' sh tests/builds/conversion_check.sh nm objdump "$build" "${programs[@]}" >"$log" ||
    { cat "$log"; exit 1; }
  echo "$name: $last, static-PIE among them"

  # Where the address-space layout is randomized (randomize_va_space 1 or 2), each run maps the
  # program elsewhere.
  [ ! -f "$build/launcher.txt" ] || return 0
  randomized=$(cat /proc/sys/kernel/randomize_va_space 2>/dev/null) || randomized=0
  if [ "$randomized" = 0 ]; then
    echo "address-space randomization is off on this machine: the load addresses were not compared"; return 0
  fi
  first=$(load_address "$top/bin/parity")
  second=$(load_address "$top/bin/parity")
  [[ -n $first && -n $second ]] || { echo "parity's mapping was not found in /proc/PID/maps"; exit 1; }
  [ "$first" != "$second" ] || { echo "parity loaded at $first in both runs: not randomized"; exit 1; }
  echo "$name: parity loaded at $first, then at $second"
}
for preset in $archives; do archive "$preset"; done

# The source archive builds and starts parity with its README's first command, in a folder of
# its own name.
source=$PWD/build-downloads/source-check
unpacked "$out/console-programs-$version.tar.gz" "$source"
run=$(sed -n '1,/^## / s/^    \(cmake .*\)$/\1/p' "$source/console-programs-$version/README.md" | head -n 1)
(cd "$source/console-programs-$version" && bash -c "$run" </dev/null >"$source/run.log" 2>&1) || true
parity_alone='enter the first number  : enter the second number  : enter the third number  :  You have entered three even numbers'
last=$(tail -n 1 "$source/run.log")
[ "$last" = "$parity_alone" ] || { tail -n 30 "$source/run.log"; echo "the source archive's README command ($run) did not build and start parity"; exit 1; }
echo "console-programs-$version.tar.gz: its README's first command builds and starts parity"
rm -rf "$source"

log=$tree/build-downloads/downloads-examples.log
python3 tests/documents/check_examples.py downloads "$out" DOWNLOADS.md >"$log" 2>&1 || { cat "$log"; exit 1; }
last=$(tail -n 1 "$log")
echo "DOWNLOADS.md: $last"
