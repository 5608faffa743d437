#!/usr/bin/env bash
# Runs the stand-in host as a user would, with typed lines and with lines
# given as arguments, under four system code pages (set by the locale, as
# Wine takes it), and compares everything it prints with a transcript of
# each. With --grapheme-clusters first, it runs instead the lines of UTF-8
# whose backwards keeps extended grapheme clusters whole.
# The transcript names the plug-in's texts in braces ({leet-thanks}); their
# words come from tests/expected_texts.h, printed by kwirlax-expected-texts.exe
# beside the host. The spaces before each command's description keep the
# host's column for today's names and hints.
# Further arguments go to the host (e.g. --dll PATH).
set -euo pipefail
clusters=0
if [ "${1:-}" = --grapheme-clusters ]; then
  clusters=1
  shift
fi
run=$1 host=$2
shift 2
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$run" "$(dirname "$host")/kwirlax-expected-texts.exe" >"$work/texts"
[ -s "$work/texts" ] || { echo "no expected texts" >&2; exit 1; }
# The transcript with each name replaced by its text, into expected;
# byte-wise, whatever the locale: the texts are UTF-8.
expand() {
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
    }' "$work/texts" "$1" >"$work/expected"
  if grep -n '{[a-z0-9-]*}' "$work/expected" >&2; then
    echo "$1 names texts that kwirlax-expected-texts.exe does not print" >&2
    exit 1
  fi
}
status=0
compare() {
  if diff -u "$work/expected" "$work/actual"; then
    echo "stand-in host transcript matches under $1"
  else
    echo "stand-in host transcript differs under $1" >&2
    status=1
  fi
}

# Backwards in UTF-8 by grapheme cluster: a skin tone on its emoji, flags,
# a ZWJ sequence, an Indic syllable with its vowel signs.
if [ $clusters = 1 ]; then
  expand "$here/transcript.hi_IN.clusters.expected"
  printf '%s\n' "/xbackwards 👍🏽 ok" "/xbw 🇯🇵🇫🇷 trip" "/xbackwards 👨‍👩‍👧 family" "/xbackwards हिंदी" |
    LC_ALL=hi_IN.UTF-8 "$run" "$host" "$@" --host-version 2 --headless >"$work/actual"
  compare "hi_IN.UTF-8, by grapheme cluster"
  exit $status
fi

# Under Windows-1252, the system code page that Wine gives C.UTF-8: the
# plug-in's own texts, every kind of line and the host's own commands.
expand "$here/transcript.expected"
printf '%s\n' "/xleet you're a freak" "/XBW déjà vu" "/xfoo bar" "plain words" "/xmixed" "/config" \
  "/commands" "/help" |
  LC_ALL=C.UTF-8 "$run" "$host" "$@" --host-version 3 --headless >"$work/actual"
LC_ALL=C.UTF-8 "$run" "$host" "$@" --host-version 2 "/xkwirlax hello" "/xleet me" >>"$work/actual"
compare Windows-1252

# Under 932 and 1251: typed lines and arguments that the code page holds,
# and a line with characters that it does not; in 932, pairs whose second
# byte is an ASCII letter (テ is 83 65), backwards, and leet's u kept as typed.
expand "$here/transcript.ja_JP.expected"
printf '%s\n' "/xmixed あいう abc" "/xleet ｱｲｳ あいう" "/xmixed café 한국 ok" \
  "/xbackwards こんにちは hello" "/xmixed テストです。thank you" "/xleet your turn" |
  LC_ALL=ja_JP.UTF-8 "$run" "$host" "$@" --host-version 2 --headless >"$work/actual"
LC_ALL=ja_JP.UTF-8 "$run" "$host" "$@" --host-version 2 "/xbw ｱｲｳ" >>"$work/actual"
compare ja_JP.UTF-8

expand "$here/transcript.ru_RU.expected"
printf '%s\n' "/xbackwards привет мир" "/xmixed привет world" "/xleet привет, freak" \
  "/xbw Привет, 世界" |
  LC_ALL=ru_RU.UTF-8 "$run" "$host" "$@" --host-version 2 --headless >"$work/actual"
LC_ALL=ru_RU.UTF-8 "$run" "$host" "$@" --host-version 2 "/xbw Ёлка" >>"$work/actual"
compare ru_RU.UTF-8

# Under UTF-8 (65001): emoji sequences, flags and Indic text, which no
# effect changes, beside the letters that it does.
expand "$here/transcript.hi_IN.expected"
printf '%s\n' "/xmixed 👍🏽 ok" "/xleet 🇯🇵🇫🇷 trip" "/xmixed हिंदी hello" "/xleet 👨‍👩‍👧 family" \
  "/xbackwards ok 😀" |
  LC_ALL=hi_IN.UTF-8 "$run" "$host" "$@" --host-version 2 --headless >"$work/actual"
LC_ALL=hi_IN.UTF-8 "$run" "$host" "$@" --host-version 2 "/xkwx हिंदी 😀 abc" >>"$work/actual"
compare hi_IN.UTF-8
exit $status
