#!/usr/bin/env bash
# Builds everything and runs every test, one stage per workflow preset of
# CMakePresets.json (configure, build, test): the core natively (plain, and
# under ASan+UBSan on its byte-by-byte and on its vector paths), the core's
# tests on emulated older processors (64-bit and 32-bit), the fuzz
# targets, each run for a bounded time (KWIRLAX_FUZZ_SECONDS, 30 by default),
# the real DLL and stand-in host under Wine, built by GCC and again by Clang,
# and the release zip (built into dist/, then unpacked and its DLL run in the
# stand-in host). A stage passes when every step of its workflow succeeds.
# Installs what is missing first.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
cd "$here"
# qemu-user emulates the older processors; g++-multilib builds the 32-bit core;
# clang builds the fuzz targets and the clang stage; unicode-data holds the
# Unicode files that the cluster tests and the transform fuzzer read.
scripts/install-deps qemu-user g++-multilib clang unicode-data
export CMAKE_BUILD_PARALLEL_LEVEL=${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}

passed=0 failed=0 results=()
for stage in native native-asan native-asan-vector emulated fuzz windows clang release; do
  echo "=== $stage"
  if cmake --workflow --preset "$stage"; then
    passed=$((passed + 1)) results+=("$stage: passed")
  else
    failed=$((failed + 1)) results+=("$stage: FAILED")
  fi
done
echo "=== stages"
printf '%s\n' "${results[@]}"
echo "all: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
