#!/usr/bin/env bash
# Try the plug-in in the stand-in host, under Wine:
#   ./try.sh "/xleet you're a freak"      hand it chat lines
#   ./try.sh                              type them (Ctrl-D quits)
#   ./try.sh --help-box                   show the plug-in's help box
# Installs what is missing and builds the DLL and the host first.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
cd "$here"
scripts/install-deps
scripts/build windows kwirlax_host
host=(build/windows/bin/kwirlax-host.exe)
if [ -n "${DISPLAY:-}" ]; then
  export KWIRLAX_WINE_GRAPHICS=${KWIRLAX_WINE_GRAPHICS:-x11}
else
  host+=(--headless)  # no one could press OK: print the help box and close it
fi
exec scripts/wine-run "${host[@]}" "$@"
