#!/usr/bin/env bash
# Packs the release again from the same build, in a time zone far from UTC,
# where a zip tool left to itself would date every entry in local time:
# once as the release was packed, which must give the release's zip byte for
# byte, and once dated an odd SOURCE_DATE_EPOCH, a zip that the zip test
# then checks as it checks the release's.
# Usage: repack_test.sh CPACK CPACK_CONFIG SCRATCH_DIR RELEASE_ZIP ZIP_TEST_ARGUMENTS...
# (ZIP_TEST_ARGUMENTS: those of zip_test.sh after the zip.)
set -euo pipefail
cpack=$1 config=$2 scratch=$3 release_zip=$4
shift 4
here=$(cd "$(dirname "$0")" && pwd)
far_zone=XYZ-13:45  # 13 hours 45 minutes east of UTC
odd_epoch=1700000001  # 2023-11-14 22:13:21 UTC, already the 15th there
rm -rf "$scratch"
mkdir -p "$scratch"
failed=0

# Packs into $scratch/NAME/release.zip with the settings given.
pack() {
  local name=$1
  shift
  if ! env "$@" "$cpack" --config "$config" -B "$scratch/$name/package" \
    -D CPACK_KWIRLAX_ZIP="$scratch/$name/release.zip" >"$scratch/$name.log" 2>&1; then
    cat "$scratch/$name.log" >&2
    echo "FAIL: packing with $* failed" >&2
    exit 1
  fi
}

pack as-released TZ=$far_zone
cmp -s "$release_zip" "$scratch/as-released/release.zip" ||
  { echo "FAIL: packed in time zone $far_zone, the release zip comes out different" >&2 && failed=1; }

pack odd-epoch TZ=$far_zone SOURCE_DATE_EPOCH=$odd_epoch
TZ=$far_zone SOURCE_DATE_EPOCH=$odd_epoch bash "$here/zip_test.sh" "$scratch/odd-epoch/release.zip" "$@" ||
  failed=1

[ "$failed" -eq 0 ] && echo "the release zip packs the same in time zone $far_zone"
