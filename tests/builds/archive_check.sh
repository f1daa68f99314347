#!/usr/bin/env bash
# archive_check.sh PRESET [ARCHIVE]: the Linux archive of a static musl preset
# (x86_64-linux-musl-static and the others), as a user unpacks it, through that
# architecture's tests. ARCHIVE is by default the one cpack -G TGZ makes in build-PRESET.
#   - It is unpacked into build-PRESET/unpacked, and holds one folder of its own name with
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
# Build the preset and the default preset first.
set -euo pipefail
cd "$(dirname "$0")/../.."
preset=$1 build=build-$1
[ -f "$build/version.txt" ] || { echo "$build is not configured: cmake --preset $preset && cmake --build --preset $preset"; exit 1; }
if [ $# -ge 2 ]; then
  archive=$2
else
  archive=$( (cd "$build" && cpack -G TGZ) | sed -n 's/^CPack: - package: \(.*\) generated\.$/\1/p')
fi
name=$(basename "$archive" .tar.gz)
unpacked=$build/unpacked
rm -rf "$unpacked"
mkdir -p "$unpacked"
tar -C "$unpacked" -xzf "$archive"
[ "$(ls "$unpacked")" = "$name" ] || { echo "$archive does not hold one folder $name: $(ls "$unpacked")"; exit 1; }

expected="$name/CHANGES
$name/LICENSE
$name/README.md"
while read -r program; do
  expected+=$'\n'"$name/bin/$program"$'\n'"$name/share/man/man1/$program.1.gz"
done <"$build/programs.txt"
held=$(cd "$unpacked" && find . -type f -o -type l | sed 's|^\./||' | sort)
if [ "$held" != "$(sort <<<"$expected")" ]; then
  diff <(sort <<<"$expected") <(echo "$held") || true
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
  echo "$name/README.md: $(tail -n 1 "$build/readme-examples.log")"
fi

# unpacked/bin is a test folder of its own: the build's tests, against the programs there.
# The conversion check needs symbols, which the stripped programs lack: it reads the build's.
mv "$unpacked/$name"/* "$unpacked"
rmdir "$unpacked/$name"
bin=$(cd "$unpacked/bin" && pwd)
cp "$build/reader_check" "$bin/"
if [ -f "$build/launcher.txt" ]; then cp "$build/launcher.txt" "$bin/"; fi
printf 'set(programs "%s")\nset(skipped "^programs_call_no_library_conversion$")\ninclude("%s/CTestTestfile.cmake")\n' \
  "$bin" "$(cd "$build" && pwd)" >"$bin/CTestTestfile.cmake"
if ! ctest --test-dir "$bin" --output-on-failure --no-tests=error -j "${JOBS:-4}" >"$build/tests.log" 2>&1; then
  cat "$build/tests.log"; echo "$archive: its programs fail their tests"; exit 1
fi
grep -q 'programs_need_no_cxx_runtime .*Passed' "$build/tests.log" || { echo "the static-PIE test did not run"; exit 1; }
# The archive's programs are the build's, stripped: the build's still have the symbols that
# show that none holds a library's conversion.
mapfile -t programs <"$build/programs.txt"
DIALOGUE_PROGRAM_DIR= sh tests/builds/conversion_check.sh nm objdump "$build" "${programs[@]}" >"$build/conversion.log" ||
  { cat "$build/conversion.log"; exit 1; }
echo "$name: $(grep -E 'tests passed' "$build/tests.log"), static-PIE among them"

# Where the address-space layout is randomized (randomize_va_space 1 or 2), each run maps the
# program elsewhere.
[ -f "$build/launcher.txt" ] && exit 0
if [ "$(cat /proc/sys/kernel/randomize_va_space 2>/dev/null || echo 0)" = 0 ]; then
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
[ -n "$first" ] && [ -n "$second" ] || { echo "parity's mapping was not found in /proc/PID/maps"; exit 1; }
[ "$first" != "$second" ] || { echo "parity loaded at $first in both runs: not randomized"; exit 1; }
echo "$name: parity loaded at $first, then at $second"
