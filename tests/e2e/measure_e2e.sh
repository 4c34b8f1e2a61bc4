#!/usr/bin/env bash
# Drawing to measure, as a person does it: the plan of a new model measured
# with the ruler (snapping off), then a room of four walls drawn click, move,
# type the length, Enter, each wall begun by a click a few pixels off the
# last one's end and the last ended a few pixels off the first one's start:
# snapping takes them there, so that the walls chain and the room closes
# exactly; a length mistyped is refused and mended. The window shows what a snapshot of the file shows; undo takes
# every act back byte for byte; Escape asks, and Escape again ends the
# program with status 0.
# Usage: measure_e2e.sh PROGRAM
set -uo pipefail
PROGRAM=$(realpath "$1")
source "$(dirname "$0")/lib.sh"
begin_in_folder
open_model_window house.toml "$PROGRAM" --new house.toml --windowed
said() { grep -q -- "$1" "$E2E_DIR/stderr"; }
last_said() { tail -1 "$E2E_DIR/stderr"; }
click_at() {
  xdotool mousemove "$1" "$2"
  sleep 0.3
  xdotool click 1
  sleep 0.2
}
first_state house.toml

# The plan, and the ruler between two pixels: where the plane's points lie.
xdotool key p g
wait_until 20 said "snapping off" || fail "G did not turn snapping off: $(last_said)"
xdotool key u
click_at 300 200
wait_until 20 said "measuring from (" || fail "the ruler took no point: $(last_said)"
read -r X0 Z0 < <(grep -o "measuring from ([^)]*)" "$E2E_DIR/stderr" | tail -1 | tr -d '(),' | awk '{print $3, $5}')
click_at 500 400
wait_until 20 said "measured " || fail "the ruler measured nothing: $(last_said)"
read -r DX DZ < <(grep -o "measured .* steps$" "$E2E_DIR/stderr" | tail -1 | tr -d ',' | awk '{print $7, $11}')
[[ -n "$DX" && -n "$DZ" ]] || fail "no measure said: $(last_said)"
echo "ok: the ruler measured ($X0, $Z0) and $DX by $DZ steps across 200 by 200 pixels"
cmp -s house.toml state-0.toml || fail "the ruler wrote into the file"
# The pixel of the plane's point (x, z), moved by (dx, dy) pixels.
pixel() {
  awk -v x="$1" -v z="$2" -v dx="$3" -v dy="$4" -v x0="$X0" -v z0="$Z0" -v kx="$DX" -v kz="$DZ" \
    'BEGIN { printf "%d %d\n", 300 + (x - x0) * 200 / kx + dx, 200 + (z - z0) * 200 / kz + dy }'
}
xdotool key Escape
wait_until 20 said "measure dropped" || fail "Escape did not drop the measure: $(last_said)"
xdotool key g
wait_until 20 said "snapping on" || fail "G did not turn snapping on: $(last_said)"

# Four walls round a room 20 by 12 steps, from (-10, 5): along +x, -z, -x
# and +z, each begun a few pixels off the last one's end.
xdotool key l
click_at $(pixel -10 5 0 0)
wait_until 20 said "wall from (-10, 5): click where it ends" || fail "a click did not begin a wall: $(last_said)"
xdotool mousemove $(pixel 0 5 0 0)
sleep 0.3
xdotool type 6m
xdotool key Return
changed "the first wall"
said "added WALL1, 20 steps, 6 m, 1 thick" || fail "6m did not make a wall of 20 steps: $(last_said)"

click_at $(pixel 10 5 4 0)
wait_until 20 said "wall from (10, 5)" || fail "the second wall did not begin on the first one's end: $(last_said)"
xdotool mousemove $(pixel 10 0 0 0)
sleep 0.3
# A length mistyped is text: its 'e' turns nothing, Enter refuses it and
# keeps the wall, Backspace mends it.
xdotool type 1e2
xdotool key Return
wait_until 20 said "'1e2' is no length: write 100 or 100m" || fail "1e2 was not refused: $(last_said)"
cmp -s house.toml "state-$acts.toml" || fail "a refused length wrote into the file"
xdotool key BackSpace BackSpace BackSpace
xdotool type 12
xdotool key Return
changed "the second wall"
said "added WALL2, 11 steps, 3.3 m" || fail "the second wall did not turn the corner on from the first: $(last_said)"
said "(12 steps from the corner, less WALL1's thickness)" || fail "the shorter wall was not explained: $(last_said)"

click_at $(pixel 10 -7 4 0)
wait_until 20 said "wall from (10, -7)" || fail "the third wall did not begin on the second one's end: $(last_said)"
xdotool mousemove $(pixel 0 -7 0 0)
sleep 0.3
xdotool type 6m
xdotool key Return
changed "the third wall"
said "added WALL3, 19 steps, 5.7 m" || fail "the third wall did not turn the corner on from the second: $(last_said)"
said "(6 m from the corner: 20 steps, less WALL2's thickness)" || fail "the shorter wall was not explained: $(last_said)"

click_at $(pixel -10 -7 -4 0)
wait_until 20 said "wall from (-10, -7)" || fail "the fourth wall did not begin on the third one's end: $(last_said)"
xdotool mousemove $(pixel -10 0 0 0)
sleep 0.3
click_at $(pixel -10 5 -4 0)
changed "the fourth wall"
said "added WALL4, 10 steps, 3 m" || fail "the last wall did not close the room on the first: $(last_said)"
echo "ok: a room of four walls drawn with typed lengths and snapped corners, closed exactly"

xdotool key v Home
xdotool mousemove 790 60
sleep 0.3
wait_until 30 shows_file "$PROGRAM" "$win" house.toml || fail "the window does not show what a snapshot of the file shows"
echo "ok: the window shows what a snapshot of the file shows"

undo_every_act

escape_ends_program
