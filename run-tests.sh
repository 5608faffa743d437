#!/usr/bin/env bash
# Builds everything and runs every test: the core natively (plain and under
# ASan+UBSan) and the real DLL and stand-in host under Wine.
# Installs what is missing first.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
cd "$here"
scripts/install-deps
jobs=$(nproc)
status=0
for preset in native native-asan windows; do
  echo "=== $preset"
  if cmake --preset "$preset" >"build-$preset.log" 2>&1 &&
     cmake --build --preset "$preset" -j "$jobs" >>"build-$preset.log" 2>&1; then
    rm -f "build-$preset.log"
    ctest --preset "$preset" || status=1
  else
    cat "build-$preset.log" >&2
    status=1
  fi
done
exit $status
