#!/usr/bin/env bash
# scripts/wine-run starts the prefix's server before its program, unless the
# server already runs. Between its look for the server and the start, another
# run's program may start one: the start then finds it running and fails,
# which must not end the run. Tested the same way: the server running, and
# the look told it does not (pgrep finds nothing), so that the run starts it
# again. The program must run and its output come through.
#   server_start_test.sh BIN-DIR
set -euo pipefail
bin=$(cd "${1:?"usage: $0 BIN-DIR"}" && pwd -P)
source_dir=$(cd "$(dirname "$0")/../.." && pwd -P)
# shellcheck source=scripts/wine-prefix
. "$source_dir/scripts/wine-prefix"

kwirlax_wine_start_server
if ! kwirlax_wine_server_runs; then
  echo "the prefix's server does not run after kwirlax_wine_start_server" >&2
  exit 1
fi

folder=$(mktemp -d "${TMPDIR:-/tmp}/kwirlax-server-start.XXXXXX")
trap 'rm -rf "$folder"' EXIT
printf '#!/bin/sh\nexit 1\n' >"$folder/pgrep"
chmod +x "$folder/pgrep"

status=0
output=$(cd "$bin" && PATH="$folder:$PATH" "$source_dir/scripts/wine-run" cmd /c echo ran) || status=$?
if [ "$status" -ne 0 ] || [ "${output//$'\r'/}" != ran ]; then
  echo "with the server running and not seen, wine-run gave status $status and output '$output'" >&2
  exit 1
fi
echo "ran, with the server running and not seen"
