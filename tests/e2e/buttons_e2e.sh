#!/usr/bin/env bash
# The buttons example in a real X server, used as a person would: the status
# bar shows its text, the pointer over the button shows the hover picture, a
# click prints its line. Usage: buttons_e2e.sh PROGRAM ASSETS_FOLDER
set -uo pipefail
PROGRAM=$(realpath "$1")
ASSETS=$(realpath "$2")
source "$(dirname "$0")/lib.sh"
start_xvfb

# "R G B" of a pixel of a screenshot or picture file.
pixel() {
  convert "$1" -crop "1x1+$2+$3" +repage -depth 8 txt:- | awk 'NR == 2 {gsub(/[()]/, "", $2); split($2, c, ","); print c[1], c[2], c[3]}'
}

# How many pixels of a screenshot's area are dark (text on the status bar).
dark_pixels() {
  convert "$1" -crop "$2" +repage -colorspace gray -threshold 50% -negate -format "%[fx:int(mean*w*h+0.5)]" info:
}

cd "$ASSETS" || fail "no assets folder"
start_app "$PROGRAM"
win=$(wait_window "Bottoni") || fail "the example's window did not appear: $(cat "$E2E_DIR/stderr")"
read -r width height x0 y0 < <(geometry "$win")
# The square turns, so the picture never settles; the status bar does.
bar_drawn() {
  import -window "$win" "$E2E_DIR/before.png" 2>/dev/null &&
    [[ "$(dark_pixels "$E2E_DIR/before.png" "190x16+2+$((height - 19))")" -gt 40 ]]
}
# The status bar's first part says "Percorso file".
wait_until 30 bar_drawn ||
  fail "no text in the status bar ($(dark_pixels "$E2E_DIR/before.png" "190x16+2+$((height - 19))") dark pixels)"
echo "ok: the status bar shows its text"

# The button sits at (40, 40) with the pictures' size; (20, 24) of it is blue.
bx=$((40 + 20)) by=$((40 + 24))
normal_shown() {
  import -window "$win" "$E2E_DIR/before.png" 2>/dev/null &&
    [[ "$(pixel "$E2E_DIR/before.png" $bx $by)" == "$(pixel N.BMP 20 24)" ]]
}
wait_until 30 normal_shown ||
  fail "the normal picture is not shown: $(pixel "$E2E_DIR/before.png" $bx $by) against $(pixel N.BMP 20 24)"
xdotool mousemove $((x0 + bx)) $((y0 + by))
hover_shown() {
  import -window "$win" "$E2E_DIR/hover.png" 2>/dev/null &&
    [[ "$(pixel "$E2E_DIR/hover.png" $bx $by)" == "$(pixel H.BMP 20 24)" ]]
}
wait_until 30 hover_shown ||
  fail "the hover picture is not shown: $(pixel "$E2E_DIR/hover.png" $bx $by) against $(pixel H.BMP 20 24)"
echo "ok: the pointer over the button shows the hover picture"

# Outside the outline (a magenta corner of the picture) the GL picture shows.
corner=$(pixel "$E2E_DIR/hover.png" 41 41)
[[ "$corner" != "255 0 255" ]] || fail "the button's magenta corner is drawn"
echo "ok: the button's outline leaves its magenta corners out"

xdotool click 1
wait_until 30 grep -q "button 101 clicked (1)" "$E2E_DIR/stdout" || fail "the click printed nothing: $(cat "$E2E_DIR/stdout")"
count_changed() {
  import -window "$win" "$E2E_DIR/after.png" 2>/dev/null || return 1
  local changed
  changed=$(compare -metric AE -extract "190x16+202+$((height - 19))" "$E2E_DIR/before.png" "$E2E_DIR/after.png" null: 2>&1)
  [[ "$changed" -gt 0 ]]
}
wait_until 30 count_changed || fail "the status bar's count did not change"
echo "ok: a click prints its line and updates the status bar"

xdotool key Escape
status=$(wait_exit) || fail "Escape did not end the example"
[[ "$status" == 0 ]] || fail "the example ended with status $status"
echo "ok: Escape ends the example with status 0"
