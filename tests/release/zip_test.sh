#!/usr/bin/env bash
# Unpacks the release zip as a user would and checks what comes out: exactly
# the four files, checksums that match, a README.txt that Notepad shows
# (plain ASCII, CRLF) whose examples are what the DLL sends, the change log
# with an entry for this version, and the unpacked DLL in the stand-in host.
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
