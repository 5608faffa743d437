#!/usr/bin/env bash
# Builds everything and runs every test: the core natively (plain and under
# ASan+UBSan), the real DLL and stand-in host under Wine, and the fuzzers for
# a bounded time (KWIRLAX_FUZZ_SECONDS per target, 30 by default).
# Installs what is missing first.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
cd "$here"
scripts/install-deps
jobs=$(nproc)
status=0
for preset in native native-asan windows fuzz; do
  echo "=== $preset"
  if cmake --preset "$preset" >"build-$preset.log" 2>&1 &&
     cmake --build --preset "$preset" -j "$jobs" >>"build-$preset.log" 2>&1; then
    rm -f "build-$preset.log"
    if [ "$preset" = fuzz ]; then
      scripts/run-fuzzers || status=1
    else
      ctest --preset "$preset" || status=1
    fi
  else
    cat "build-$preset.log" >&2
    status=1
  fi
done
exit $status
