#!/bin/sh
# The driver starts a program again only where the launcher failed with one of its own
# messages and nothing else came, at most three times, counting each time. A stand-in launcher plays Wine.
set -u
tests=$1
# The driver splits its launcher's command at spaces, so the stand-in cannot live in a build
# folder whose path has one; the tests write nowhere else.
parent=$(dirname "$tests")
case $parent in
  *' '*) echo "the build folder's path has a space, where the stand-in launcher cannot live"; exit 77 ;;
esac
work=$(mktemp -d "$parent/launcher-retry-XXXXXX") || exit 1
trap 'rm -rf "$work"' EXIT
wine_failure='Application could not be started, or no application associated with the specified file.\nShellExecuteEx failed: Internal error.\r\n\n'
only="Cases/ParityTable.GivesExactOutput/*:ParityConversation.*"
status=0

# $1: what the stand-in does instead of starting the program, on every other start (once) or
# on every start (always, $4); $2: whether the tests must pass; $3: how many starts again the
# log must count for each start that the stand-in failed, in quarters (a table row may start
# its program twice, so the stand-in counts what it failed).
check() {
  cat >"$work/launcher" <<SCRIPT
#!/bin/sh
if [ -e "$work/failed" ]; then rm -f "$work/failed"; exec "\$@"; fi
[ "$4" = always ] || : >"$work/failed"
echo >>"$work/failures"
$1
exit 1
SCRIPT
  chmod +x "$work/launcher"
  rm -f "$work/retries.log" "$work/failed" "$work/failures"
  DIALOGUE_LAUNCHER=$work/launcher DIALOGUE_RETRY_LOG=$work/retries.log \
    "$tests" --gtest_filter="$only" >"$work/out" 2>&1
  passed=$?
  counted=$([ -f "$work/retries.log" ] && wc -l <"$work/retries.log" || echo 0)
  failed=$(wc -l <"$work/failures")
  if [ "$failed" -eq 0 ] || { [ "$2" = pass ] && [ $passed -ne 0 ]; } || { [ "$2" = fail ] && [ $passed -eq 0 ]; } ||
     [ $((counted * 4)) -ne $((failed * $3)) ]; then
    echo "stand-in launcher: $1 ($4): the tests were to $2 with $3/4 starts again for each of its $failed failures; exit $passed, $counted counted"
    tail -n 20 "$work/out"
    status=1
  fi
}
# Wine's failure, alone: each start once again, and every test passes.
check "printf '$wine_failure'" pass 4 once
# The same message with a byte more, on either stream, is the program's: never again.
check "printf '${wine_failure}x'" fail 0 once
check "printf '$wine_failure'; echo x >&2" fail 0 once
check "printf 'Application could not be started'" fail 0 once
# Wine losing its wineserver, alone on standard error: the same.
check "echo 'wine client error:0: recvmsg: Connection reset by peer' >&2" pass 4 once
check "echo 'wine client error:0: recvmsg: Connection reset by peer' >&2; echo x" fail 0 once
# A launcher that always fails: three times again (three of every four failures), then the
# failure shows.
check "printf '$wine_failure'" fail 3 always
exit $status
