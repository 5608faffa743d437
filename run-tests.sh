#!/usr/bin/env bash
# Builds everything and runs every test: the core natively (plain and under
# ASan+UBSan), the fuzzers for a bounded time (KWIRLAX_FUZZ_SECONDS per target,
# 30 by default), and the real DLL and stand-in host under Wine.
# Installs what is missing first.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
cd "$here"
scripts/install-deps
jobs=$(nproc)
passed=0 failed=0
output=$(mktemp)
trap 'rm -f "$output"' EXIT
for preset in native native-asan fuzz windows; do
  echo "=== $preset"
  if ! { cmake --preset "$preset" && cmake --build --preset "$preset" -j "$jobs"; } >"$output" 2>&1; then
    cat "$output" >&2
    echo "build of $preset failed" >&2
    failed=$((failed + 1))
    continue
  fi
  if [ "$preset" = fuzz ]; then
    if scripts/run-fuzzers; then passed=$((passed + 2)); else failed=$((failed + 1)); fi
  else
    ctest --preset "$preset" 2>&1 | tee "$output" || true
    summary=$(grep -E 'tests passed, [0-9]+ tests failed out of [0-9]+' "$output" || true)
    if [ -z "$summary" ]; then
      failed=$((failed + 1))
    else
      bad=$(sed -E 's/.*, ([0-9]+) tests failed out of ([0-9]+).*/\1/' <<<"$summary")
      all=$(sed -E 's/.*tests failed out of ([0-9]+).*/\1/' <<<"$summary")
      passed=$((passed + all - bad)) failed=$((failed + bad))
    fi
  fi
done
echo "all: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
