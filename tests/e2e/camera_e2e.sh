#!/usr/bin/env bash
# The camera for making models, as a person uses it: from --new, walls on
# storeys 0, 1 and 6 drawn at the same place of the screen (Page Up carries
# the camera with the plane), a turn and a pan with the middle button, a
# wall drawn in the plan view; the window shows what a snapshot with the
# options F12 gives shows, for a turned view and for the plan; undo takes
# every act back to the new model byte for byte.
# Usage: camera_e2e.sh PROGRAM
set -uo pipefail
PROGRAM=$(realpath "$1")
source "$(dirname "$0")/lib.sh"
begin_in_folder
open_model_window house.toml "$PROGRAM" --new house.toml --windowed
cp house.toml new.toml

has() { grep -q -- "$1" house.toml; }
said() { grep -q -- "$1" "$E2E_DIR/stderr"; }
translate_of() { grep -A2 "element = \"$1\"" house.toml | sed -n 's/.*translate = \[\([^]]*\)\].*/\1/p'; }
storey() {
  xdotool key "$1"
  wait_until 20 grep -q "storey $2  y = $3$" "$E2E_DIR/stderr" || fail "$1 did not go to storey $2"
}
# A drag with the middle button, Shift held when the last argument is "shift".
middle_drag() {
  xdotool mousemove "$1" "$2"
  sleep 0.3
  [[ "${5:-}" == shift ]] && xdotool keydown shift
  xdotool mousedown 2
  xdotool mousemove $(( ($1 + $3) / 2 )) $(( ($2 + $4) / 2 ))
  sleep 0.1
  xdotool mousemove "$3" "$4"
  sleep 0.3
  xdotool mouseup 2
  [[ "${5:-}" == shift ]] && xdotool keyup shift
}
# F12, and the snapshot options the status bar then gives.
camera_options() {
  local before
  before=$(grep -c "the same view headless: " "$E2E_DIR/stderr")
  xdotool key F12
  wait_until 20 eval '(( $(grep -c "the same view headless: " "$E2E_DIR/stderr") > before ))' ||
    fail "F12 gave no camera: $(tail -2 "$E2E_DIR/stderr")"
  grep "the same view headless: " "$E2E_DIR/stderr" | tail -1 | sed 's/.*the same view headless: //'
}

xdotool key l
drag 200 450 600 450
wait_until 20 has 'element = "WALL1"' || fail "no wall on storey 0: $(tail -3 "$E2E_DIR/stderr")"
storey Prior 1 11
drag 300 420 500 420
wait_until 20 has 'element = "WALL2"' || fail "no wall on storey 1: $(tail -3 "$E2E_DIR/stderr")"
for _ in 1 2 3 4; do xdotool key Prior; done
storey Prior 6 61
drag 300 420 500 420
wait_until 20 has 'element = "WALL3"' || fail "no wall on storey 6: $(tail -3 "$E2E_DIR/stderr")"
[[ "$(translate_of WALL2)" == *", 11.0, "* ]] || fail "the second wall is not on storey 1: $(translate_of WALL2)"
[[ "$(translate_of WALL3)" == "$(translate_of WALL2 | sed 's/, 11.0, /, 61.0, /')" ]] ||
  fail "storey 6's wall is not where storey 1's is on the screen: $(translate_of WALL2) and $(translate_of WALL3)"
echo "ok: Page Up carries the camera: the same drag draws on storey 6 where it drew on storey 1"

cp house.toml drawn.toml
middle_drag 400 380 520 330
middle_drag 520 330 380 360 shift
xdotool key v
xdotool mousemove 790 60
sleep 0.3
turned=$(camera_options)
[[ "$turned" == "--camera "* && "$turned" != *"--plan"* ]] || fail "F12 gave no orbit: $turned"
cmp -s house.toml drawn.toml || fail "turning and panning wrote the file: $(diff drawn.toml house.toml)"
# shellcheck disable=SC2086 # the options are words
wait_until 30 shows_file "$PROGRAM" "$win" house.toml $turned ||
  fail "the turned window does not show what a snapshot with $turned shows"
echo "ok: a middle drag turns, Shift pans, nothing is written; the window shows what a snapshot with F12's $turned shows"

xdotool key p
wait_until 20 said "plan of storey 6  y = 61" || fail "P gave no plan: $(tail -2 "$E2E_DIR/stderr")"
xdotool key l
drag 300 250 300 450
wait_until 20 has 'element = "WALL4"' || fail "no wall drawn in the plan: $(tail -3 "$E2E_DIR/stderr")"
[[ "$(translate_of WALL4)" == *", 61.0, "* ]] || fail "the plan's wall is not on storey 6: $(translate_of WALL4)"
xdotool key v
xdotool mousemove 790 60
sleep 0.3
plan=$(camera_options)
[[ "$plan" == "--camera "*" --plan --storey 6" ]] || fail "F12 gave no plan: $plan"
# shellcheck disable=SC2086
wait_until 30 shows_file "$PROGRAM" "$win" house.toml $plan ||
  fail "the plan in the window is not what a snapshot with $plan shows"
echo "ok: P shows the plan, a wall drawn in it lands on storey 6; the window shows the snapshot's $plan"

for step in 1 2 3 4; do
  xdotool key ctrl+z
  wait_until 20 grep -q "undone; $((4 - step)) more to undo$" "$E2E_DIR/stderr" || fail "undo $step did not happen"
done
cmp -s house.toml new.toml || fail "undo did not bring back the new model byte for byte: $(diff new.toml house.toml)"
echo "ok: four undos bring back the new model byte for byte"

escape_ends_program
