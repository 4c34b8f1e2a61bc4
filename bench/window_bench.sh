#!/usr/bin/env bash
# A model's window turning as a person turns it, under Xvfb: the window
# opened (the first picture timed from the start to the first swap), then a
# middle drag across the picture, the pointer moved much faster than frames
# come, for SECONDS; the median time between the window's buffer swaps
# while it turns, and the program's resident memory at the end.
# Usage: window_bench.sh PROGRAM SWAP_TIMES_LIBRARY MODEL [SECONDS]
set -uo pipefail
PROGRAM=$(realpath "$1")
PROBE=$(realpath "$2")
MODEL=$(realpath "$3")
SECONDS_TURNING=${4:-5}
source "$(dirname "$(realpath "$0")")/../tests/e2e/lib.sh"
begin_in_folder
log="$E2E_DIR/swaps"
started=$(date +%s%N)
export SWAP_TIMES_LOG=$log
LD_PRELOAD=$PROBE open_model_window "$(basename "$MODEL")" "$PROGRAM" --windowed --model "$MODEL"
unset SWAP_TIMES_LOG
wait_until 30 test -s "$log" || fail "no picture"
first=$(head -1 "$log")
read -r w h x y < <(geometry "$win")
cx=$((x + w / 2)) cy=$((y + h / 2))
xdotool mousemove "$cx" "$cy"
sleep 1
xdotool mousedown 2
from=$(date +%s%N)
until=$((from + SECONDS_TURNING * 1000000000))
# One xdotool for a hundred moves: a process for each would be slower than
# the frames.
moves=()
for k in $(seq 0 99); do moves+=(mousemove $((cx + k * 2 - 100)) "$cy"); done
step=0
while (( $(date +%s%N) < until )); do
  xdotool "${moves[@]}"
  step=$((step + 100))
done
to=$(date +%s%N)
xdotool mouseup 2
rss=$(awk '/VmRSS/ {print $2}' "/proc/$(pgrep -n -x "$(basename "$PROGRAM")")/status" 2>/dev/null)
awk -v from="$from" -v to="$to" -v start="$started" -v first="$first" -v moves="$step" -v rss="${rss:-0}" '
  $1 >= from && $1 <= to { t[n++] = $1 }
  END {
    for (i = 1; i < n; ++i) d[i - 1] = (t[i] - t[i - 1]) / 1e6
    m = n - 1
    # Sorted by insertion: a few hundred values.
    for (i = 1; i < m; ++i) { v = d[i]; j = i - 1; while (j >= 0 && d[j] > v) { d[j + 1] = d[j]; --j } d[j + 1] = v }
    printf "first picture %.0f ms; turning: %d frames for %d pointer moves, median %.1f ms a frame; resident %d MiB\n",
           (first - start) / 1e6, n, moves, (m > 0 ? d[int(m / 2)] : 0), rss / 1024
  }' "$log"
