#!/usr/bin/env bash
# Working inside a storey, as a person does: from --new, a room drawn in
# the plan and a floor laid over it on storey 1; back on storey 0, C cuts
# the storey open under the floor and a door is cut into the room's front
# wall; the window shows what --snapshot --section shows; Ctrl and a drag
# box the room and its floor, Delete takes them; undo takes every act back
# to the new model byte for byte.
# Usage: section_e2e.sh PROGRAM
set -uo pipefail
PROGRAM=$(realpath "$1")
source "$(dirname "$0")/lib.sh"
begin_in_folder
open_model_window house.toml "$PROGRAM" --new house.toml --windowed
cp house.toml new.toml

has() { grep -q -- "$1" house.toml; }
said() { grep -q -- "$1" "$E2E_DIR/stderr"; }
# The edits line of the placement of an element.
edits_of() { awk -v e="element = \"$1\"" '$0 == e {on = 1} on && /^edits = / {print; exit}' house.toml; }

# The room, in the plan, where a drag goes straight to the grid.
xdotool key p l
drag 277 434 523 434
drag 523 434 523 311
drag 523 311 277 311
drag 277 311 277 434
wait_until 20 has 'element = "WALL4"' || fail "the room's four walls were not drawn: $(tail -3 "$E2E_DIR/stderr")"
xdotool key Prior f
drag 287 424 513 321
wait_until 20 has 'element = "FLOOR1"' || fail "no floor over the room: $(tail -3 "$E2E_DIR/stderr")"
xdotool key p Next
wait_until 20 said "storey 0  y = 1$" || fail "Page Down did not go back to storey 0"
echo "ok: a room drawn in the plan, a floor laid over it on storey 1"

xdotool key c
wait_until 20 said "the view is cut at y = 5.5, 4.5 steps above storey 0's plane: C shows all" ||
  fail "C did not cut the storey open: $(tail -2 "$E2E_DIR/stderr")"
xdotool key d
xdotool mousemove 330 395 click 1
wait_until 20 eval '[[ "$(edits_of WALL1)" == *"door"* ]]' ||
  fail "the click under the floor cut no door into the front wall: $(tail -2 "$E2E_DIR/stderr")"
echo "ok: C cuts the storey open under the floor; a door is cut into its wall"

xdotool key v
xdotool mousemove 790 60
sleep 0.3
xdotool key F12
wait_until 20 said "the same view headless: .*--section$" || fail "F12 did not give --section: $(tail -1 "$E2E_DIR/stderr")"
options=$(grep "the same view headless: " "$E2E_DIR/stderr" | tail -1 | sed 's/.*the same view headless: //')
# shellcheck disable=SC2086 # the options are words
wait_until 30 shows_file "$PROGRAM" "$win" house.toml $options ||
  fail "the window does not show what --snapshot $options shows"
echo "ok: the window shows what --snapshot $options shows"

xdotool mousemove 150 150
sleep 0.3
xdotool keydown ctrl
xdotool mousedown 1
xdotool mousemove 400 300
sleep 0.1
xdotool mousemove 650 470
sleep 0.3
xdotool mouseup 1
xdotool keyup ctrl
wait_until 20 said "(5 placements inside the box)$" || fail "the box did not select the room and its floor: $(tail -1 "$E2E_DIR/stderr")"
xdotool key Delete
wait_until 20 eval '! has WALL1 && ! has FLOOR1' || fail "Delete did not remove the boxed placements"
has 'element = "BASE"' || fail "the box took the ground too"
echo "ok: Ctrl and a drag box the room and its floor, Delete removes them"

for step in 1 2 3 4 5 6 7; do
  xdotool key ctrl+z
  wait_until 20 grep -q "undone; $((7 - step)) more to undo$" "$E2E_DIR/stderr" || fail "undo $step did not happen"
done
cmp -s house.toml new.toml || fail "undo did not bring back the new model byte for byte: $(diff new.toml house.toml)"
echo "ok: seven undos bring back the new model byte for byte"

escape_ends_program
