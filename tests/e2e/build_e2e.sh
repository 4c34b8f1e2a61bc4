#!/usr/bin/env bash
# Building from nothing, as a person does: --new in an empty folder (the
# textures found in the program's data folder), a wall drawn by a drag, a
# second drawn on from its end with the corner closed, a floor, Page Up and
# a wall on storey 1, that wall selected and deleted; the window shows what
# a snapshot of the file shows; undo takes the file back to the new model's
# text byte for byte; Escape ends the program with status 0.
# Usage: build_e2e.sh PROGRAM
set -uo pipefail
PROGRAM=$(realpath "$1")
source "$(dirname "$0")/lib.sh"
begin_in_folder
open_model_window house.toml "$PROGRAM" --new house.toml --windowed
cp house.toml new.toml
grep -q "No such file" "$E2E_DIR/stderr" && fail "the textures were not found: $(cat "$E2E_DIR/stderr")"
[[ -z "$(ls ./*.bmp ./*.tga 2>/dev/null)" ]] || fail "textures were copied beside the model"
echo "ok: --new writes the model and opens it, its textures from the data folder"

has() { grep -q -- "$1" house.toml; }
# The translate of the placement of an element.
translate_of() { grep -A2 "element = \"$1\"" house.toml | sed -n 's/.*translate = \[\([^]]*\)\].*/\1/p'; }

xdotool key l
drag 200 450 600 450
wait_until 20 has 'element = "WALL1"' || fail "a drag with the wall tool made no wall: $(tail -3 "$E2E_DIR/stderr")"
[[ "$(translate_of WALL1)" == "-16.0, 1.0, 10.0" ]] || fail "the first wall is not on its line: $(translate_of WALL1)"
echo "ok: a drag draws a wall on storey 0, one step thick on its left"

# From its end towards the back: a left turn, which starts past the first
# wall's thickness.
drag 600 450 600 330
wait_until 20 has 'element = "WALL2"' || fail "no second wall: $(tail -3 "$E2E_DIR/stderr")"
[[ "$(translate_of WALL2)" == "15.0, 1.0, 10.0" ]] || fail "the second wall does not close the corner: $(translate_of WALL2)"
echo "ok: a wall drawn on from the last one's end closes the corner"

xdotool key f
drag 250 420 450 480
wait_until 20 has 'element = "FLOOR1"' || fail "a drag with the floor tool made no floor: $(tail -3 "$E2E_DIR/stderr")"
echo "ok: a drag draws a floor"

xdotool key Prior
wait_until 20 grep -q "storey 1  y = 11$" "$E2E_DIR/stderr" || fail "Page Up did not go to storey 1"
xdotool key l
drag 300 300 500 300
wait_until 20 has 'element = "WALL3"' || fail "no wall on storey 1: $(tail -3 "$E2E_DIR/stderr")"
[[ "$(translate_of WALL3)" == *", 11.0, "* ]] || fail "the wall is not on storey 1: $(translate_of WALL3)"
echo "ok: Page Up and a wall on storey 1"

cp house.toml built.toml
xdotool key v
xdotool mousemove 400 280 click 1
wait_until 20 grep -q "selected 5 WALL3$" "$E2E_DIR/stderr" || fail "the click did not select the wall: $(tail -2 "$E2E_DIR/stderr")"
xdotool key Delete
wait_until 20 eval '! has WALL3' || fail "Delete did not remove the selected wall"
[[ "$(diff built.toml house.toml | grep -c '^<')" -ge 7 && "$(diff built.toml house.toml | grep -c '^>')" == 0 ]] ||
  fail "Delete changed more than the wall's lines: $(diff built.toml house.toml)"
echo "ok: a click selects the wall and Delete removes it"

xdotool mousemove 790 60
wait_until 30 shows_file "$PROGRAM" "$win" house.toml --storey 1 || fail "the window does not show what a snapshot of the file shows"
echo "ok: the window shows what a snapshot of the file shows"

for step in 1 2 3 4 5; do
  xdotool key ctrl+z
  wait_until 20 grep -q "undone; $((5 - step)) more to undo$" "$E2E_DIR/stderr" || fail "undo $step did not happen"
done
cmp -s house.toml new.toml || fail "undo did not bring back the new model byte for byte: $(diff new.toml house.toml)"
echo "ok: five undos bring back the new model byte for byte"

escape_ends_program
