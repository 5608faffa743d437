#!/usr/bin/env bash
# Runs the stand-in host as a user would, with typed lines and with lines
# given as arguments, and compares everything it prints with a transcript.
# The transcript names the plug-in's texts in braces ({leet-thanks}); their
# words come from tests/expected_texts.h, printed by kwirlax-expected-texts.exe
# beside the host. The spaces before each command's description keep the
# host's column for today's names and hints.
# Further arguments go to the host (e.g. --dll PATH).
set -euo pipefail
run=$1 host=$2
shift 2
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$run" "$(dirname "$host")/kwirlax-expected-texts.exe" >"$work/texts"
[ -s "$work/texts" ] || { echo "no expected texts" >&2; exit 1; }
# Byte-wise, whatever the locale: the texts are UTF-8.
LC_ALL=C awk -F '\t' '
  NR == FNR { text["{" $1 "}"] = $2; next }
  {
    line = $0
    for (name in text) {
      while ((at = index(line, name)) > 0) {
        line = substr(line, 1, at - 1) text[name] substr(line, at + length(name))
      }
    }
    print line
  }' "$work/texts" "$here/transcript.expected" >"$work/expected"
if grep -n '{[a-z0-9-]*}' "$work/expected" >&2; then
  echo "the transcript names texts that kwirlax-expected-texts.exe does not print" >&2
  exit 1
fi
printf '%s\n' "/xleet you're a freak" "/XBW déjà vu" "/xfoo bar" "plain words" "/xmixed" "/config" |
  "$run" "$host" "$@" --host-version 3 --headless >"$work/actual"
"$run" "$host" "$@" --host-version 2 "/xkwirlax hello" "/xleet me" >>"$work/actual"
diff -u "$work/expected" "$work/actual"
echo "stand-in host transcript matches"
