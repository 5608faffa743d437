#!/usr/bin/env bash
# Run by CTest after every Wine test of this build, even one that ran out of
# time: no Windows program started by scripts/wine-run from FOLDER (the
# build's programs), nor one that those started, is still running in the Wine
# prefix. Programs of other builds or other prefixes are none of its business.
set -euo pipefail
folder=$(cd "$1" && pwd -P)
# shellcheck source=scripts/wine-prefix
. "$(dirname "$0")/../../scripts/wine-prefix"

left=0
for process in /proc/[0-9]*; do
  pid=${process#/proc/}
  # Unreadable, or empty for a process that has just ended: not running.
  environment=$(tr '\0' '\n' 2>/dev/null <"$process/environ") || continue
  grep -qxF "WINEPREFIX=$WINEPREFIX" <<<"$environment" || continue
  grep -qxF "KWIRLAX_WINE_RUN_FROM=$folder" <<<"$environment" || continue
  echo "still running in $WINEPREFIX: $pid $(tr '\0' ' ' 2>/dev/null <"$process/cmdline")" >&2
  left=1
done
[ "$left" = 0 ] || exit 1
echo "no program of $folder left running in $WINEPREFIX"
