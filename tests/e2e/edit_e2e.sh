#!/usr/bin/env bash
# Making a model in its window, as a person does, with the mouse and the
# keys: the footprint shows on hover; a tool key and a still click add the
# edit to the file and the window shows it; a drag and a click on the
# background edit nothing; the toolbar's buttons choose tools; Ctrl+Z and
# Ctrl+Y take back and make again, byte for byte; another program's save is
# kept whole, a later click adds to it, and undo goes on past it; a deleted
# file is written back by Ctrl+S; a refusal is said whole; F12 writes the
# picture; Escape ends the program with status 0 and leaves no temporary,
# a killed program's taken away. Reports (and does not judge) how many
# buffer swaps lie between a click and the first picture that shows its edit.
# Usage: edit_e2e.sh PROGRAM ASSETS_FOLDER SWAP_PROBE_LIBRARY
set -uo pipefail
PROGRAM=$(realpath "$1")
ASSETS=$(realpath "$2")
PROBE=$(realpath "$3")
source "$(dirname "$0")/lib.sh"
begin_in_folder
# A folder whose name is long enough that its path, and a refusal that
# names it, are too long for the status bar even when the rest gives way.
mkdir "the models of the houses along the street, drawn by hand in the window" &&
  cd "the models of the houses along the street, drawn by hand in the window" || fail "no folder"
cp "$ASSETS"/*.bmp "$ASSETS"/*.BMP "$ASSETS"/*.tga .
cp "$ASSETS/house.toml" model.toml
cp model.toml original.toml

# The pixels of the outline's colour, below the toolbar.
outline_pixels() {
  import -window "$win" shot.png 2>/dev/null || { echo 0; return; }
  convert shot.png -crop 800x500+0+50 +repage -fill black +opaque '#FFD91A' -fill white -opaque '#FFD91A' \
    -format '%[fx:int(mean * w * h)]' info:
}
outline_shows() { (( $(outline_pixels) > 100 )); }
changed_from() { ! cmp -s model.toml "$1"; }
same_as() { cmp -s model.toml "$1"; }
# The lines of model.toml not in file $1.
added_lines() { diff "$1" model.toml | sed -n 's/^> //p'; }

# What a write killed midway would leave: a temporary of a program no
# longer running, which the next start takes away.
dead=$(sh -c 'echo $$')
echo "a killed write" >".model.toml.modelli-$dead-Ab12Cd"

# Each swap logs the colour of the pixel where the window tool will click.
open_model_window model.toml env LD_PRELOAD="$PROBE" SWAP_PROBE_LOG="$E2E_DIR/swaps.log" SWAP_PROBE_AT=560,200 \
  "$PROGRAM" --model model.toml --windowed
xdotool mousemove 790 40

# The front wall, left of its first window on the ground floor.
xdotool key d
xdotool mousemove 400 300
wait_until 20 outline_shows || fail "no footprint shows on hover with the door tool: $(cat "$E2E_DIR/stderr")"
echo "ok: the door's footprint shows on hover"

xdotool click 1
wait_until 20 changed_from original.toml || fail "a click with the door tool changed nothing"
[[ "$(added_lines original.toml)" == "  { door = [-10, 0] }," ]] ||
  fail "the click did not insert one door line: $(diff original.toml model.toml)"
(( $(wc -c <model.toml) == $(wc -c <original.toml) + $(added_lines original.toml | wc -c) )) ||
  fail "the file changed by more than the inserted line"
cp model.toml door.toml
xdotool mousemove 40 120
wait_until 30 shows_file "$PROGRAM" "$win" model.toml || fail "the window does not show the door the click added"
echo "ok: a click adds the door to the file, and the window shows it"

# A drag of the remove tool turns the camera and edits nothing (the door
# tool's draws an opening): once the picture shows the turn, the release
# has been handled.
xdotool key r
import -window "$win" before_drag.png
xdotool mousemove 560 300
sleep 0.5
xdotool mousedown 1
for x in 570 580 600 620 640; do xdotool mousemove "$x" 320; sleep 0.05; done
xdotool mouseup 1
turned() {
  import -window "$win" after_drag.png 2>/dev/null &&
    (( $(compare -metric AE -fuzz 5% before_drag.png after_drag.png null: 2>&1) > 10000 ))
}
wait_until 20 turned || fail "the drag did not turn the camera"
settled_screenshot "$win" after_drag.png || fail "the picture never settles after the drag"
same_as door.toml || fail "a drag edited the file: $(diff door.toml model.toml)"
xdotool key Home d
echo "ok: a drag turns the camera and edits nothing"

# The background, left of the house, below the toolbar: the program says
# what the click did, and only then is the file looked at.
said() { grep -c -- "$1" "$E2E_DIR/stderr"; }
# Whether the program has said PATTERN more than COUNT times.
said_more() { (( $(said "$1") > $2 )); }
nothing_there=$(said "nothing there: the click changes nothing")
xdotool mousemove 40 120 click 1
wait_until 20 said_more "nothing there: the click changes nothing" "$nothing_there" ||
  fail "a click on the background said nothing: $(tail -3 "$E2E_DIR/stderr")"
same_as door.toml || fail "a click on the background edited the file"
echo "ok: a click on the background edits nothing"

# The window tool's button, third in the row, then a click on the wall.
swaps() { wc -l <"$E2E_DIR/swaps.log"; }
swaps_settled() { local n; n=$(swaps); sleep 0.5; (( $(swaps) == n )); }
xdotool mousemove 94 22 click 1
sleep 0.5
xdotool mousemove 560 200
wait_until 20 swaps_settled || fail "the window never rests"
before_click=$(swaps)
xdotool click 1
wait_until 20 changed_from door.toml || fail "no edit after the window button and a click"
[[ "$(added_lines door.toml)" == *"{ window = ["* ]] || fail "the button did not choose the window tool: $(added_lines door.toml)"
cp model.toml window.toml
echo "ok: the toolbar's button chooses the window tool"
wait_until 20 swaps_settled || fail "the window never rests after the click"
# Until the edit shows, the picture at the click is the one before it.
first=$(awk -v from="$before_click" 'NR == from {was = $0} NR > from && $0 != was {print NR - from; exit}' "$E2E_DIR/swaps.log")
echo "report: the first picture with the click's window came ${first:-?} swap(s) after the click" \
  "($(( $(swaps) - before_click )) swaps in all before the window rested)"

xdotool key ctrl+z
wait_until 20 same_as door.toml || fail "Ctrl+Z did not give back the text before the window"
xdotool key ctrl+z
wait_until 20 same_as original.toml || fail "a second Ctrl+Z did not give back the original text"
xdotool key ctrl+y
wait_until 20 same_as door.toml || fail "Ctrl+Y did not make the door again"
xdotool key ctrl+shift+z
wait_until 20 same_as window.toml || fail "Ctrl+Shift+Z did not make the window again"
echo "ok: undo and redo, byte for byte"

# Another program saves: the save is kept whole, and a click adds to it.
sed -e 's/^# The house that modelli shows/# Saved by another program. The house that modelli shows/' \
  -e 's/^translate = \[0.0, -2.5, -32.5\]/translate = [0.0, -2.5, -31.0]/' window.toml >outside.tmp
mv outside.tmp model.toml
cp model.toml outside.toml
xdotool mousemove 40 120
wait_until 30 shows_file "$PROGRAM" "$win" model.toml || fail "the window does not show the other program's save"
xdotool key o mousemove 400 300 click 1
wait_until 20 changed_from outside.toml || fail "a click after the other save changed nothing"
[[ "$(added_lines outside.toml)" == *"{ octagon = ["* ]] || fail "the click did not add its octagon: $(added_lines outside.toml)"
grep -q "Saved by another program" model.toml || fail "the other program's save was overwritten"
xdotool key ctrl+z
wait_until 20 same_as outside.toml || fail "Ctrl+Z did not take back the octagon"
echo "ok: another program's save is kept whole, and a later click adds to it"

# Its changes touched none of the acts' lines: undo goes on past it, and
# the other program's changes stay in every text.
theirs() {
  sed -e 's/^# The house that modelli shows/# Saved by another program. The house that modelli shows/' \
    -e 's/^translate = \[0.0, -2.5, -32.5\]/translate = [0.0, -2.5, -31.0]/' "$1"
}
theirs door.toml >outside_door.toml
theirs original.toml >outside_original.toml
xdotool key ctrl+z
wait_until 20 same_as outside_door.toml || fail "Ctrl+Z past the save did not take back the window: $(diff outside_door.toml model.toml)"
xdotool key ctrl+z
wait_until 20 same_as outside_original.toml || fail "Ctrl+Z did not take back the door, keeping the other save"
nothing_to_undo=$(said "nothing to undo")
xdotool key ctrl+z
wait_until 20 said_more "nothing to undo" "$nothing_to_undo" || fail "Ctrl+Z past every act said nothing"
same_as outside_original.toml || fail "Ctrl+Z past every act changed the file"
xdotool key ctrl+y ctrl+y
wait_until 20 same_as outside.toml || fail "Ctrl+Y twice did not make the door and the window again"
echo "ok: undo and redo go on past another program's save that left the acts' lines alone"

# The model's file deleted: an act is refused with the reason and writes
# nothing; Ctrl+S writes the model shown back, and undo goes on from it.
rm model.toml
gone_said=$(said "model.toml was deleted or moved: Ctrl+S writes it again")
xdotool key o mousemove 400 300 click 1
wait_until 20 said_more "model.toml was deleted or moved: Ctrl+S writes it again" "$gone_said" ||
  fail "an act on a deleted file did not say why: $(tail -3 "$E2E_DIR/stderr")"
[[ -e model.toml ]] && fail "an act wrote the deleted file"
xdotool key ctrl+s
wait_until 20 test -e model.toml || fail "Ctrl+S did not write the file again"
wait_until 20 same_as outside.toml || fail "Ctrl+S wrote another text than the one shown"
xdotool key ctrl+z
wait_until 20 same_as outside_door.toml || fail "Ctrl+Z after Ctrl+S did not take back the window"
xdotool key ctrl+y
wait_until 20 same_as outside.toml || fail "Ctrl+Y after Ctrl+S did not make the window again"
echo "ok: a deleted file is written back by Ctrl+S, and the history goes on"

# A refused write is said whole on standard error, and, while the pointer
# rests on the status bar, whole over the picture (which is dark there).
chmod a-w model.toml
xdotool mousemove 400 300 click 1
wait_until 20 grep -q "not written: .*model.toml: the file is read-only$" "$E2E_DIR/stderr" ||
  fail "the refused write was not said whole: $(tail -3 "$E2E_DIR/stderr")"
same_as outside.toml || fail "a read-only file was written"
above_bar_bright() {
  import -window "$win" bar.png 2>/dev/null &&
    [[ "$(convert bar.png -crop 800x12+0+564 -colorspace gray -format '%[fx:mean > 0.6]' info:)" == 1 ]]
}
above_bar_bright && fail "the picture above the status bar is bright before the pointer rests on the bar"
# Each look moves the pointer again within the bar: on a loaded machine a
# single synthetic move may reach the window before it has drawn the
# refusal, or be folded into the next, and a later one must still count.
nudge=0
rests_on_bar_bright() {
  xdotool mousemove $((300 + nudge % 2)) 592
  nudge=$((nudge + 1))
  sleep 0.2
  above_bar_bright
}
wait_until 20 rests_on_bar_bright || fail "the shortened message does not show whole over the picture"
xdotool mousemove 400 300
wait_until 20 eval '! above_bar_bright' || fail "the whole message stays after the pointer left the status bar"
chmod u+w model.toml
echo "ok: a refused write is said whole, on standard error and over the picture"

xdotool key F12
wait_until 20 test -s model-1.png || fail "F12 wrote no picture"
[[ "$(identify -format '%wx%h' model-1.png)" == 800x600 ]] || fail "the picture is not the window's size"
echo "ok: F12 writes the window's picture beside the model"

status=$(close_with_escape) || fail "Escape did not end the program"
[[ "$status" == 0 ]] || fail "the program ended with status $status: $(cat "$E2E_DIR/stderr")"
left=$(find . -name '.model*' | head -3)
[[ -z "$left" ]] || fail "temporaries left behind: $left"
echo "ok: Escape ends the program with status 0, no temporary left"
