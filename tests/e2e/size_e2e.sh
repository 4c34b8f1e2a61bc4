#!/usr/bin/env bash
# Sizes a person chooses, as a person chooses them: a wall three steps
# thick and one a step thick drawn on from its end, the corner closed; a
# garage door dragged into the thick wall, taken down to its foot; a window
# dragged beside it. Each act is one change of the file, the window shows
# what a snapshot of the file shows, and undo takes every act back byte for
# byte; Escape ends the program with status 0.
# Usage: size_e2e.sh PROGRAM
set -uo pipefail
PROGRAM=$(realpath "$1")
source "$(dirname "$0")/lib.sh"
begin_in_folder
open_model_window house.toml "$PROGRAM" --new house.toml --windowed
said() { grep -q -- "$1" "$E2E_DIR/stderr"; }
# The lines of the placement of an element, up to the next blank line.
placement_of() { sed -n "/element = \"$1\"/,/^$/p" house.toml; }
first_state house.toml

xdotool key l equal equal
wait_until 20 said "walls 3 steps, 0.9 m thick" || fail "= did not make the walls thicker: $(tail -1 "$E2E_DIR/stderr")"
drag 200 450 600 450
changed "the thick wall"
said "added WALL1, 32 steps, 9.6 m, 3 thick, 9 high" || fail "the wall is not 3 thick: $(tail -1 "$E2E_DIR/stderr")"
[[ "$(placement_of WALL1)" == *"translate = [-16.0, 1.0, 8.0]"*"depth = 3.0"* ]] ||
  fail "the thick wall does not stand behind its line: $(placement_of WALL1)"
xdotool key minus minus
drag 600 450 600 300
changed "the wall drawn on from its end"
[[ "$(placement_of WALL2)" == *"translate = [15.0, 1.0, 8.0]"*"depth = 1.0"* ]] ||
  fail "the chained wall does not start from the far side of the thick one: $(placement_of WALL2)"
echo "ok: a wall 3 steps thick, one a step thick drawn on from it, the corner closed"

xdotool key d
drag 330 380 420 430
changed "the door dragged"
said "added opening (12, -8) to (17, 0), 7 x 9 cells, to 2 WALL1" ||
  fail "the garage door is not the rectangle dragged: $(tail -1 "$E2E_DIR/stderr")"
[[ "$(placement_of WALL1)" == *"edits = [{ opening = [12, -8, 17, 0] }]"* ]] ||
  fail "the garage door was not written into the wall: $(placement_of WALL1)"
xdotool key w
drag 470 400 540 420
changed "the window dragged"
said "added opening .* cells, to 2 WALL1" || fail "the window was not cut: $(tail -1 "$E2E_DIR/stderr")"
[[ "$(placement_of WALL1)" == *"edits = [{ opening = [12, -8, 17, 0] }, { opening = ["* ]] ||
  fail "the window was not written after the door: $(placement_of WALL1)"
echo "ok: a garage door and a window dragged into the wall, each one edit"

xdotool key v
xdotool mousemove 790 60
sleep 0.3
wait_until 30 shows_file "$PROGRAM" "$win" house.toml || fail "the window does not show what a snapshot of the file shows"
echo "ok: the window shows what a snapshot of the file shows"

undo_every_act

escape_ends_program
