#!/usr/bin/env bash
# scripts/build builds only the targets that it is given: in a fresh copy of
# the sources, `scripts/build windows kwirlax_host`, as try.sh runs it, gives
# the stand-in host and leaves the Wine test build alone.
# Usage: build_test.sh SOURCE_DIR SCRATCH_DIR
set -euo pipefail
source=$1 scratch=$2
rm -rf "$scratch"
mkdir -p "$scratch"
tar -C "$source" --exclude=./build --exclude=./dist --exclude=./.git -cf - . | tar -C "$scratch" -xf -
"$scratch/scripts/build" windows kwirlax_host
failed=0
[ -f "$scratch/build/windows/bin/kwirlax-host.exe" ] || { echo "FAIL: no host built" >&2 && failed=1; }
if [ -e "$scratch/build/windows/wine-tests/CMakeCache.txt" ]; then
  echo "FAIL: the Wine tests were configured and built as well" >&2
  failed=1
fi
[ "$failed" -eq 0 ] && echo "scripts/build built the host alone"
