#!/usr/bin/env bash
# Run by CTest after every Wine test of this build, even one that ran out of
# time: no Windows program started by scripts/wine-run from FOLDER (the
# build's programs), nor one that those started, is still running in the Wine
# prefix. Programs of other builds or other prefixes are none of its business.
set -euo pipefail
folder=$(cd "$1" && pwd -P)
# shellcheck source=scripts/wine-prefix
. "$(dirname "$0")/../../scripts/wine-prefix"

# A test that CTest has just killed for its time has its programs ended by
# scripts/wine-run's watcher, a moment later: give them five seconds to go.
mark="KWIRLAX_WINE_RUN_FROM=$folder"
for ((i = 0; i < 100; i++)); do
  [ -n "$(kwirlax_wine_programs_marked "$mark")" ] || break
  sleep 0.05
done
left=0
for pid in $(kwirlax_wine_programs_marked "$mark"); do
  echo "still running in $WINEPREFIX: $pid $(tr '\0' ' ' 2>/dev/null <"/proc/$pid/cmdline")" >&2
  left=1
done
[ "$left" = 0 ] || exit 1
echo "no program of $folder left running in $WINEPREFIX"
