#!/usr/bin/env bash
# Shaping what is built, as a person does: a new model with a wall and a
# floor; the wall selected and moved by an arrow key, dragged with the move
# tool, turned with Q and back with E; everything copied and pasted onto
# storey 1; a wall painted. Each act changes only its own numbers; the
# window shows what a snapshot of the file shows; undo takes every act back
# byte for byte, one at a time; Escape ends the program with status 0.
# Usage: shape_e2e.sh PROGRAM
set -uo pipefail
PROGRAM=$(realpath "$1")
source "$(dirname "$0")/lib.sh"
begin_in_folder
open_model_window house.toml "$PROGRAM" --new house.toml --windowed
said() { grep -q -- "$1" "$E2E_DIR/stderr"; }
has() { grep -q -- "$1" house.toml; }
# The transform of the placement of an element.
transform_of() { grep -A2 "element = \"$1\"" house.toml | sed -n 's/^transform = \[\(.*\)\]$/\1/p'; }
first_state house.toml
# The lines of the last act's change, as "-OLD" and "+NEW".
last_change() { diff "state-$((acts - 1)).toml" "state-$acts.toml" | grep '^[<>]' | sed 's/^< /-/; s/^> /+/'; }

xdotool key l
drag 200 450 600 450
changed "the wall tool"
xdotool key f
drag 250 420 450 480
changed "the floor tool"
[[ "$(transform_of WALL1)" == "{ translate = [-16.0, 1.0, 10.0] }, { rotate = [90.0, 1.0, 0.0, 0.0] }" ]] ||
  fail "the wall is not where it was drawn: $(transform_of WALL1)"

xdotool key v
xdotool mousemove 400 420 click 1
wait_until 20 said "selected 2 WALL1$" || fail "the click did not select the wall: $(tail -2 "$E2E_DIR/stderr")"
xdotool key Right
changed "the arrow key"
[[ "$(last_change)" == $'-transform = [{ translate = [-16.0, 1.0, 10.0] }, { rotate = [90.0, 1.0, 0.0, 0.0] }]\n+transform = [{ translate = [-15.0, 1.0, 10.0] }, { rotate = [90.0, 1.0, 0.0, 0.0] }]' ]] ||
  fail "the arrow key changed more than the translation's x: $(last_change)"
echo "ok: an arrow key moves the selected wall one step, one number changed"

xdotool key m
drag 400 420 480 420
changed "the move tool's drag"
[[ "$(transform_of WALL1)" =~ ^"{ translate = [-"[0-9]+".0, 1.0, 10.0] }, { rotate = [90.0, 1.0, 0.0, 0.0] }"$ ]] ||
  fail "the drag moved the wall off its line: $(transform_of WALL1)"
[[ "$(transform_of WALL1)" != "{ translate = [-15.0,"* ]] || fail "the drag moved nothing"
echo "ok: the move tool drags the wall along the plane by whole steps"

xdotool key q
changed "Q"
[[ "$(transform_of WALL1)" == *"] }, { rotate = [90.0, 0.0, 1.0, 0.0] }, { rotate = [90.0, 1.0, 0.0, 0.0] }" ]] ||
  fail "Q did not put a quarter turn about y after the translation: $(transform_of WALL1)"
xdotool key e
changed "E"
cmp -s house.toml "state-$((acts - 2)).toml" || fail "E did not turn the wall back: $(diff "state-$((acts - 2)).toml" house.toml)"
echo "ok: Q turns the wall a quarter about y, E turns it back to the same numbers"

xdotool key v
xdotool mousemove 400 420 click 1
xdotool keydown shift
xdotool mousemove 300 470 click 1
xdotool keyup shift
wait_until 20 said "selected 2 placements: " || fail "Shift+click did not add the floor: $(tail -2 "$E2E_DIR/stderr")"
xdotool key ctrl+c
wait_until 20 said "copied 2 placements" || fail "Ctrl+C copied nothing"
xdotool key Prior
wait_until 20 said "storey 1  y = 11$" || fail "Page Up did not go to storey 1"
xdotool mousemove 300 380
sleep 0.3
xdotool key ctrl+v
changed "Ctrl+V"
has 'element = "WALL2"' && has 'element = "FLOOR2"' || fail "the paste made no new elements: $(last_change)"
[[ "$(transform_of WALL2)" == *", 11.0, "* ]] || fail "the pasted wall is not on storey 1: $(transform_of WALL2)"
[[ "$(last_change | grep -c '^-')" == 0 ]] || fail "the paste changed lines that were there: $(last_change)"
echo "ok: Ctrl+C and Ctrl+V copy the storey onto storey 1, as new elements"

xdotool key 3 t
xdotool mousemove 400 420 click 1
changed "the paint tool"
[[ "$(last_change | grep -c '^-textures = ')" == 1 && "$(last_change | grep -c '^+textures = .*"rock"')" == 1 ]] ||
  fail "the paint changed more than one placement's textures: $(last_change)"
echo "ok: the paint tool gives a wall's face group the chosen texture"

xdotool key v
xdotool mousemove 790 60
sleep 0.3
wait_until 30 shows_file "$PROGRAM" "$win" house.toml --storey 1 || fail "the window does not show what a snapshot of the file shows"
echo "ok: the window shows what a snapshot of the file shows"

undo_every_act

escape_ends_program
