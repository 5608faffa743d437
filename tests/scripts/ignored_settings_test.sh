#!/usr/bin/env bash
# A setting that a preset's build would ignore stops its configure with a
# message naming the setting, rather than leave its tests out unseen: each
# (preset, setting) pair below is configured in a scratch folder of its own,
# all at once, and must fail with its message. Configure only, no build.
# Usage: ignored_settings_test.sh SOURCE_DIR SCRATCH_DIR
set -euo pipefail
source=$1 scratch=$2
rm -rf "$scratch"
mkdir -p "$scratch"

# preset|setting|what the message says of it
pairs=()
for preset in windows clang release; do
  for setting in KWIRLAX_FUZZ KWIRLAX_BENCH KWIRLAX_EMULATED_TESTS KWIRLAX_SANITIZE; do
    pairs+=("$preset|$setting=ON|$setting (not built for Windows)")
  done
done
for preset in native native-asan native-asan-vector emulated fuzz bench; do
  pairs+=("$preset|KWIRLAX_RELEASE_TEST=ON|KWIRLAX_RELEASE_TEST (a Windows build's)")
done
for preset in native native-asan native-asan-vector emulated fuzz; do
  pairs+=("$preset|KWIRLAX_BENCH=ON|KWIRLAX_TESTS (beside KWIRLAX_BENCH: the native tests)")
done
pairs+=(
  "fuzz|KWIRLAX_BENCH=ON|KWIRLAX_BENCH (beside KWIRLAX_FUZZ)"
  "bench|KWIRLAX_FUZZ=ON|KWIRLAX_BENCH (beside KWIRLAX_FUZZ)"
  "bench|KWIRLAX_TESTS=ON|KWIRLAX_TESTS (beside KWIRLAX_BENCH: the native tests)"
  "fuzz|KWIRLAX_EMULATED_TESTS=ON|KWIRLAX_EMULATED_TESTS (with the native tests only)"
  "bench|KWIRLAX_EMULATED_TESTS=ON|KWIRLAX_EMULATED_TESTS (with the native tests only)"
  "emulated|KWIRLAX_TESTS=OFF|KWIRLAX_EMULATED_TESTS (with the native tests only)"
)

cd "$source"
for i in "${!pairs[@]}"; do
  IFS='|' read -r preset setting _ <<<"${pairs[$i]}"
  (
    status=0
    cmake --preset "$preset" -B "$scratch/$i" "-D$setting" >"$scratch/$i.log" 2>&1 || status=$?
    echo "$status" >"$scratch/$i.status"
  ) &
done
wait

failed=0
for i in "${!pairs[@]}"; do
  IFS='|' read -r preset setting message <<<"${pairs[$i]}"
  # CMake wraps a message's lines: compare with every run of spaces and line
  # ends as one space.
  output=$(tr -s ' \n' '  ' <"$scratch/$i.log")
  if [ "$(cat "$scratch/$i.status")" -eq 0 ]; then
    echo "FAIL: $preset with $setting configured" >&2
    failed=1
  elif [[ "$output" != *"Settings that this build would ignore:"*"$message"* ]]; then
    echo "FAIL: $preset with $setting did not say: $message" >&2
    cat "$scratch/$i.log" >&2
    failed=1
  fi
done
[ "$failed" -eq 0 ] && echo "${#pairs[@]} presets with a setting that they would ignore stopped"
exit "$failed"
