#!/usr/bin/env bash
# Runs the stand-in host as a user would, with typed lines and with lines
# given as arguments, and compares everything it prints with a transcript.
# Further arguments go to the host (e.g. --dll PATH).
set -euo pipefail
run=$1 host=$2
shift 2
here=$(cd "$(dirname "$0")" && pwd)
actual=$(mktemp)
trap 'rm -f "$actual"' EXIT
printf '%s\n' "/xleet you're a freak" "/XBW déjà vu" "/xfoo bar" "plain words" "/xmixed" "/config" |
  "$run" "$host" "$@" --host-version 3 --headless >"$actual"
"$run" "$host" "$@" --host-version 2 "/xkwirlax hello" "/xleet me" >>"$actual"
diff -u "$here/transcript.expected" "$actual"
echo "stand-in host transcript matches"
