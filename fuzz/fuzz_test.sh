#!/usr/bin/env bash
# One libFuzzer target as a test: runs it for KWIRLAX_FUZZ_SECONDS (30 by
# default) from its seed corpus in the repository. New inputs go to a scratch
# folder, emptied first and kept afterwards with any input that failed, never
# into the repository. On a finding, prints the end of the fuzzer's log.
# Usage: fuzz_test.sh FUZZER SEED_CORPUS SCRATCH_DIR
set -euo pipefail
fuzzer=$1 seeds=$2 scratch=$3
seconds=${KWIRLAX_FUZZ_SECONDS:-30}
rm -rf "$scratch"
mkdir -p "$scratch/corpus"
echo "fuzzing ${fuzzer##*/} for ${seconds}s"
if ! (cd "$scratch" && "$fuzzer" -max_total_time="$seconds" -print_final_stats=0 \
  corpus "$seeds" 2>log); then
  tail -n 40 "$scratch/log" >&2
  echo "fuzzing ${fuzzer##*/}: FAILED (the failing input is in $scratch)" >&2
  exit 1
fi
tail -n 1 "$scratch/log"
