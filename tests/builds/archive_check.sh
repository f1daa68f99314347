#!/usr/bin/env bash
# archive_check.sh BUILD ARCHIVE: ARCHIVE, the Linux archive that cpack -G TGZ made in BUILD, a
# build of a static musl preset (x86_64-linux-musl-static and the others; packaging/release
# builds them in build-downloads/), as a user unpacks it, through that architecture's tests.
#   - It is unpacked into BUILD/unpacked, and holds one folder of its own name with
#     README.md, LICENSE, CHANGES, the programs in bin/ and their pages in share/man/man1/,
#     and nothing else.
#   - Its README.md is the archive user's (packaging/README-linux.md), naming its folder;
#     natively, its examples run as written (check_examples.py downloads).
#   - ctest in its bin/ runs the build's tests against the programs there, beside which go
#     the build's reader_check and launcher.txt (the archive holds neither):
#     under qemu-user, or natively on x86_64; its NEEDED test requires static-PIE of each.
#     The conversion check, which needs symbols, reads the build's own unstripped programs.
#   - Natively, parity loads at another address in each of two runs, as /proc/PID/maps shows
#     while it waits for its first answer.
# Build BUILD and the default preset first.
set -euo pipefail
shopt -s inherit_errexit
[ $# -eq 2 ] || { echo "usage: bash tests/builds/archive_check.sh BUILD ARCHIVE" >&2; exit 2; }
[ -f "$1/version.txt" ] || { echo "$1 is not configured: cmake --preset PRESET && cmake --build --preset PRESET"; exit 1; }
build=$(realpath "$1")
archive=$(realpath "$2")
cd "$(dirname "$0")/../.."
# What the tests need of the build beside the archive's programs.
cmake --build "$build" --target reader_check >"$build/reader-check.log" 2>&1 || { cat "$build/reader-check.log"; exit 1; }
name=$(basename "$archive" .tar.gz)
unpacked=$build/unpacked
rm -rf "$unpacked"
mkdir -p "$unpacked"
tar -C "$unpacked" -xzf "$archive"
held=$(ls "$unpacked")
[ "$held" = "$name" ] || { echo "$archive does not hold one folder $name: $held"; exit 1; }

expected="$name/CHANGES
$name/LICENSE
$name/README.md"
while read -r program; do
  expected+=$'\n'"$name/bin/$program"$'\n'"$name/share/man/man1/$program.1.gz"
done <"$build/programs.txt"
held=$(cd "$unpacked" && find . -type f -o -type l | sed 's|^\./||' | sort)
expected=$(sort <<<"$expected")
if [ "$held" != "$expected" ]; then
  diff <(echo "$expected") <(echo "$held") || true
  echo "$archive does not hold what it should (< missing, > not expected)"; exit 1
fi
while read -r program; do
  [ -x "$unpacked/$name/bin/$program" ] || { echo "$name/bin/$program is not executable"; exit 1; }
done <"$build/programs.txt"

# The README is the archive user's, naming this archive's folder. Its examples run as written
# where the programs run natively: unpacked from the archive, in one shell, as
# DOWNLOADS.md's are.
grep -qxF "    \$ cd $name" "$unpacked/$name/README.md" || { echo "$name/README.md does not tell to cd $name"; exit 1; }
if [ ! -f "$build/launcher.txt" ]; then
  readme=$build/readme-examples
  rm -rf "$readme"
  mkdir "$readme"
  cp "$archive" "$readme/"
  (cd "$readme" && sha256sum -- "$name.tar.gz" >SHA256SUMS)
  python3 tests/documents/check_examples.py downloads "$readme" "$unpacked/$name/README.md" >"$build/readme-examples.log" 2>&1 ||
    { cat "$build/readme-examples.log"; echo "$name/README.md: its examples fail"; exit 1; }
  last=$(tail -n 1 "$build/readme-examples.log")
  echo "$name/README.md: $last"
fi

# unpacked/bin is a test folder of its own: the build's tests, against the programs there.
# The conversion check (labelled symbols) needs symbols, which the stripped programs lack: it
# reads the build's, below.
mv "$unpacked/$name"/* "$unpacked"
rmdir "$unpacked/$name"
bin=$(cd "$unpacked/bin" && pwd)
cp "$build/reader_check" "$bin/"
if [ -f "$build/launcher.txt" ]; then cp "$build/launcher.txt" "$bin/"; fi
printf 'set(programs "%s")\ninclude("%s/CTestTestfile.cmake")\n' "$bin" "$build" >"$bin/CTestTestfile.cmake"
if ! ctest --test-dir "$bin" -LE '^symbols$' --output-on-failure --no-tests=error -j "${JOBS:-4}" >"$build/tests.log" 2>&1; then
  cat "$build/tests.log"; echo "$archive: its programs fail their tests"; exit 1
fi
grep -q 'programs_need_no_cxx_runtime .*Passed' "$build/tests.log" || { echo "the static-PIE test did not run"; exit 1; }
# The archive's programs are the build's, stripped: the build's still have the symbols that
# show that none holds a library's conversion.
mapfile -t programs <"$build/programs.txt"
DIALOGUE_PROGRAM_DIR='' sh tests/builds/conversion_check.sh nm objdump "$build" "${programs[@]}" >"$build/conversion.log" ||
  { cat "$build/conversion.log"; exit 1; }
passed=$(grep -E 'tests passed' "$build/tests.log")
echo "$name: $passed, static-PIE among them"

# Where the address-space layout is randomized (randomize_va_space 1 or 2), each run maps the
# program elsewhere.
[ -f "$build/launcher.txt" ] && exit 0
randomized=0
if [ -r /proc/sys/kernel/randomize_va_space ]; then randomized=$(cat /proc/sys/kernel/randomize_va_space); fi
if [ "$randomized" = 0 ]; then
  echo "address-space randomization is off on this machine: the load addresses were not compared"; exit 0
fi
parity=$(realpath "$unpacked/bin/parity")
load_address() {
  rm -f "$build/answers" "$build/asked"
  mkfifo "$build/answers"
  "$parity" <"$build/answers" >"$build/asked" &
  local pid=$! tries=0
  exec 3>"$build/answers"
  until grep -q 'enter the first number' "$build/asked"; do
    tries=$((tries + 1))
    [ $tries -lt 500 ] || { echo "parity asked nothing in 10 s" >&2; exit 1; }
    sleep 0.02
  done
  grep -m 1 " $parity\$" "/proc/$pid/maps" | cut -d - -f 1
  exec 3>&-
  wait "$pid"
  rm -f "$build/answers" "$build/asked"
}
first=$(load_address) || exit 1
second=$(load_address) || exit 1
[[ -n $first && -n $second ]] || { echo "parity's mapping was not found in /proc/PID/maps"; exit 1; }
[ "$first" != "$second" ] || { echo "parity loaded at $first in both runs: not randomized"; exit 1; }
echo "$name: parity loaded at $first, then at $second"
