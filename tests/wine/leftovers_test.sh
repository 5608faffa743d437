#!/usr/bin/env bash
# What ends the Wine tests' programs, tested with kwirlax-lingering.exe (two
# programs that stay until killed), copied into a folder of its own so that
# no other test's check sees them:
#   leftovers_test.sh check BIN-DIR
#     two programs left running, marked as scripts/wine-run marks its own:
#     tests/wine/nothing_left_test.sh must fail on them, and pass once they
#     are gone;
#   leftovers_test.sh watcher BIN-DIR
#     scripts/wine-run killed with its children, as CTest kills a test that
#     runs out of time: its watcher must end both programs.
set -euo pipefail
mode=${1:?"usage: $0 check|watcher BIN-DIR"}
bin=$(cd "${2:?"usage: $0 check|watcher BIN-DIR"}" && pwd -P)
source_dir=$(cd "$(dirname "$0")/../.." && pwd -P)
# shellcheck source=scripts/wine-prefix
. "$source_dir/scripts/wine-prefix"

folder=$(mktemp -d "${TMPDIR:-/tmp}/kwirlax-leftovers.XXXXXX")
folder=$(cd "$folder" && pwd -P)
cp "$bin/kwirlax-lingering.exe" "$folder/"
mark="KWIRLAX_WINE_RUN_FROM=$folder"
ended_here() {
  local pid
  for pid in $(kwirlax_wine_programs_marked "$mark"); do kill -KILL "$pid" 2>/dev/null || true; done
  rm -rf "$folder"
}
trap ended_here EXIT

# Waits until count programs of the folder run, for at most 30 seconds.
wait_for_programs() {
  local count=$1 deadline=$((SECONDS + 30)) running
  while :; do
    running=$(kwirlax_wine_programs_marked "$mark" | wc -l)
    [ "$running" -eq "$count" ] && return 0
    if [ "$SECONDS" -ge "$deadline" ]; then
      echo "$running programs of $folder running after 30 s, not $count" >&2
      return 1
    fi
    sleep 0.05
  done
}

# Kills a process and all that descend from it, each stopped first so that
# it starts nothing more: as CTest ends a test that runs out of time.
kill_tree() {
  local child
  kill -STOP "$1" 2>/dev/null || return 0
  for child in $(ps -o pid= --ppid "$1"); do kill_tree "$child"; done
  kill -KILL "$1" 2>/dev/null || true
}

case $mode in
  check)
    # The programs run as scripts/wine-run runs them, on the screen's turn,
    # but with nothing that ends them.
    if [ "${KWIRLAX_SCREEN_TURN:-}" = 1 ]; then
      exec 8>"$WINEPREFIX.screen"
      flock 8
    fi
    KWIRLAX_WINE_RUN_FROM=$folder wine "$folder/kwirlax-lingering.exe" </dev/null >/dev/null 2>&1 8>&- &
    wait_for_programs 2
    status=0
    output=$(bash "$source_dir/tests/wine/nothing_left_test.sh" "$folder" 2>&1) || status=$?
    if [ "$status" -ne 1 ] || ! grep -q "still running" <<<"$output"; then
      echo "the check passed two programs of $folder left running (exit $status):" >&2
      echo "$output" >&2
      exit 1
    fi
    for pid in $(kwirlax_wine_programs_marked "$mark"); do kill -KILL "$pid"; done
    wait_for_programs 0
    bash "$source_dir/tests/wine/nothing_left_test.sh" "$folder"
    ;;
  watcher)
    "$source_dir/scripts/wine-run" "$folder/kwirlax-lingering.exe" </dev/null >/dev/null 2>&1 &
    run=$!
    wait_for_programs 2
    kill_tree "$run"
    wait "$run" 2>/dev/null || true
    # The watcher ends them a moment after.
    if ! wait_for_programs 0; then
      echo "scripts/wine-run, killed, left these running:" >&2
      for pid in $(kwirlax_wine_programs_marked "$mark"); do
        echo "  $pid $(tr '\0' ' ' 2>/dev/null <"/proc/$pid/cmdline")" >&2
      done
      exit 1
    fi
    echo "scripts/wine-run, killed, left nothing of its run"
    ;;
  *)
    echo "usage: $0 check|watcher BIN-DIR" >&2
    exit 2
    ;;
esac
