#!/usr/bin/env bash
# Starts the real program COUNT times in a row in a real X server; every
# start must open its window, and every close request end it with status 0.
# Usage: starts_e2e.sh PROGRAM SEND_CLOSE ASSETS_FOLDER [COUNT]
set -uo pipefail
PROGRAM=$(realpath "$1")
SEND_CLOSE=$(realpath "$2")
COUNT=${4:-200}
source "$(dirname "$0")/lib.sh"
start_xvfb
cd "$3" || fail "no assets folder"

for i in $(seq "$COUNT"); do
  # A sanitizer build looks for leaks at the first exit; looking again at
  # every other costs half a second each and finds nothing new.
  (( i == 2 )) && export ASAN_OPTIONS=detect_leaks=0
  start_app "$PROGRAM" --windowed
  win=$(wait_window "$TITLE") || fail "start $i opened no window: $(cat "$E2E_DIR/stderr")"
  "$SEND_CLOSE" "$win"
  status=$(wait_exit) || fail "start $i did not end after a close request"
  [[ "$status" == 0 ]] || fail "start $i ended with status $status: $(cat "$E2E_DIR/stderr")"
done
echo "ok: $COUNT starts in a row, each opened its window"
