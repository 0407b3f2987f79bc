#!/usr/bin/env bash
# The player's end hands the socket at most 8192 bytes a call, as strace sees the calls: a
# 20,000-byte payload goes out as 8192, 8192 and 3616 bytes.
set -euo pipefail
tests="$1"
out=$(mktemp)
trap 'rm -f "$out"' EXIT
# LeakSanitizer does not work under ptrace.
ASAN_OPTIONS=detect_leaks=0 strace -f -qq -e trace=sendto -o "$out" "$tests" --gtest_filter=ScriptDebuggerTest.SendsFramedMessagesOfAnySize >/dev/null
sizes=$(sed -n 's/.*sendto(.*, \([0-9][0-9]*\), MSG_[A-Z_|]*, NULL, 0) *= *[0-9-]*.*/\1/p' "$out" | tr '\n' ' ')
[[ -n $sizes ]] || { echo "no sendto seen"; cat "$out"; exit 1; }
for size in $sizes; do
  ((size <= 8192)) || { echo "a send of $size bytes: $sizes"; exit 1; }
done
[[ " $sizes" == *" 8 8192 8192 3616 "* ]] || { echo "the payload was not cut as 8192, 8192, 3616: $sizes"; exit 1; }
echo "ok: $sizes"
