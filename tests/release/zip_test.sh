#!/usr/bin/env bash
# Unpacks the release zip as a user would and checks what comes out: exactly
# the four files, with records that say nothing of who packed them or when,
# checksums that match, a README.txt that Notepad shows (plain ASCII, CRLF)
# whose examples are what the DLL sends, the change log with an entry for
# this version, and the unpacked DLL in the stand-in host.
set -euo pipefail
zip=$1 changelog=$2 version=$3 run=$4 host=$5
here=$(cd "$(dirname "$0")" && pwd)
unpacked=$(mktemp -d)
trap 'rm -rf "$unpacked"' EXIT
failed=0
fail() { echo "FAIL: $*" >&2; failed=1; }

cd "$unpacked"
cmake -E tar xf "$zip"
expected_entries=$'KwIrLaX plugin.dll\nREADME.txt\nCHANGELOG.md\nSHA256SUMS'
entries=$(cmake -E tar tf "$zip")
[ "$entries" = "$expected_entries" ] || fail "zip entries are: $entries"

# The zip's own records, read from its central directory: nothing that
# depends on who packed it or when (no extra fields, which would carry owner,
# group and access times), rw-r--r-- for every file, and every entry dated the
# last commit (or SOURCE_DATE_EPOCH), in UTC, to the 2 seconds a zip keeps.
number() { # FILE OFFSET SIZE: the little-endian number there
  od -An -tu1 -j "$2" -N "$3" "$1" | awk '{ for (i = NF; i >= 1; i--) v = v * 256 + $i } END { printf "%.0f\n", v }'
}
epoch=${SOURCE_DATE_EPOCH:-$(git -C "$(dirname "$changelog")" log -1 --format=%ct 2>/dev/null || echo 0)}
[ "$epoch" -ge 315532800 ] || epoch=315532800
read -r year month day hour minute second < <(date -u -d "@$epoch" '+%Y %-m %-d %-H %-M %-S')
dos_date=$(((year - 1980) << 9 | month << 5 | day)) dos_time=$((hour << 11 | minute << 5 | second / 2))
end=$(($(stat -c %s "$zip") - 22))
[ "$(number "$zip" "$end" 4)" -eq $((0x06054b50)) ] || fail "the zip ends in something other than its directory"
at=$(number "$zip" $((end + 16)) 4)
for ((entry = 0; entry < $(number "$zip" $((end + 10)) 2); entry++)); do
  name_size=$(number "$zip" $((at + 28)) 2)
  name=$(dd if="$zip" bs=1 skip=$((at + 46)) count="$name_size" status=none)
  header=$(number "$zip" $((at + 42)) 4)
  [ "$(number "$zip" $((at + 30)) 2)" -eq 0 ] && [ "$(number "$zip" $((header + 28)) 2)" -eq 0 ] ||
    fail "$name carries extra fields"
  [ "$(number "$zip" $((at + 38)) 4)" -eq $((0100644 << 16)) ] || fail "$name is not rw-r--r--"
  [ "$(number "$zip" $((at + 14)) 2)" -eq "$dos_date" ] && [ "$(number "$zip" $((at + 12)) 2)" -eq "$dos_time" ] ||
    fail "$name is not dated $(date -u -d "@$epoch" '+%F %T') UTC"
  at=$((at + 46 + name_size + $(number "$zip" $((at + 30)) 2) + $(number "$zip" $((at + 32)) 2)))
done

sha256sum --quiet --strict -c SHA256SUMS || fail "SHA256SUMS does not match the files"
[ "$(cut -d' ' -f3- SHA256SUMS)" = "$(head -n 3 <<<"$expected_entries")" ] ||
  fail "SHA256SUMS does not list the other three files"

if LC_ALL=C grep -q '[^[:print:][:space:]]' README.txt; then fail "README.txt is not plain ASCII"; fi
lines=$(tr -cd '\n' <README.txt | wc -c)
crlf_lines=$(grep -c $'\r$' README.txt || true)
[ "$lines" -gt 0 ] && [ "$lines" -eq "$crlf_lines" ] && [ "$(tail -c 2 README.txt | od -An -tx1 | tr -d ' ')" = 0d0a ] ||
  fail "README.txt has lines that do not end in CRLF"
grep -q "^KwIrLaX plugin $version"$'\r$' README.txt || fail "README.txt does not name version $version"

cmp -s CHANGELOG.md "$changelog" || fail "CHANGELOG.md differs from the repository's"
grep -q "^## \[$version\] - [0-9]\{4\}-[0-9][0-9]-[0-9][0-9]$" CHANGELOG.md ||
  fail "CHANGELOG.md has no entry for $version"

# Each "Example:  COMMAND   is sent as   RESULT" line, through the unpacked DLL.
commands=() results=()
while IFS=$'\t' read -r command result; do
  commands+=("$command") results+=("$result")
done < <(tr -d '\r' <README.txt | sed -nE 's/^ *Example: +(.*[^ ]) +is sent as +(.*)$/\1\t\2/p')
words=$(printf '%s\n' "${commands[@]}" | cut -d' ' -f1 | sort -u | tr '\n' ' ')
[ "$words" = "/xbackwards /xbw /xkwirlax /xkwx /xleet /xmixed " ] ||
  fail "README.txt's examples show the commands $words"
sent=$("$run" "$host" --dll "$unpacked/KwIrLaX plugin.dll" --host-version 2 "${commands[@]}" |
  sed -n 's/^sends> //p')
expected_sent=$(printf '%s\n' "${results[@]}")
[ "$sent" = "$expected_sent" ] || fail "README.txt's examples send: $sent"

bash "$here/../host/transcript_test.sh" "$run" "$host" --dll "$unpacked/KwIrLaX plugin.dll" ||
  fail "the unpacked DLL does not give the stand-in host's transcript"

[ "$failed" -eq 0 ] && echo "release zip checks out"
