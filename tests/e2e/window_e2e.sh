#!/usr/bin/env bash
# The real program in a real X server: the full-screen question, both kinds
# of window, and the three ways to end it.
# Usage: window_e2e.sh PROGRAM SEND_CLOSE
set -uo pipefail
PROGRAM=$1
SEND_CLOSE=$2
TITLE="Sistema per la creazione di modelli"
source "$(dirname "$0")/lib.sh"
start_xvfb

# Answers the question box and gives the program's window.
answer_question() {
  local button=$1 box
  box=$(wait_window "Video!") || fail "the question box did not appear: $(cat "$E2E_DIR/stderr")"
  click_box_button "$box" "$button" 2 || exit 1
  wait_window "$TITLE" || fail "no window after the answer: $(cat "$E2E_DIR/stderr")"
}

check_status() {
  local how=$1 status
  status=$(wait_exit) || fail "$how did not end the program"
  [[ "$status" == 0 ]] || fail "$how ended the program with status $status: $(cat "$E2E_DIR/stderr")"
  echo "ok: $how ends the program with status 0"
}

# No: an 800 x 600 client area with a title; Escape ends it.
start_app "$PROGRAM"
win=$(answer_question 2) || exit 1
read -r w h _ _ < <(geometry "$win")
[[ "$w x $h" == "800 x 600" ]] || fail "windowed client area is $w x $h"
echo "ok: No opens an 800 x 600 window titled \"$TITLE\""

# Dragging with either button moves the camera: the picture changes.
drag_changes_picture() {
  local button=$1 still changed
  # Left alone the picture stays as it is, so any change is the drag's.
  sleep 0.5
  import -window "$win" "$E2E_DIR/still.png"
  sleep 0.3
  import -window "$win" "$E2E_DIR/before.png"
  still=$(compare -metric AE -fuzz 2% "$E2E_DIR/still.png" "$E2E_DIR/before.png" null: 2>&1)
  [[ "$still" -lt 100 ]] || fail "the picture changes by itself ($still pixels)"
  xdotool mousemove 400 300 mousedown "$button"
  for step in 1 2 3 4 5; do xdotool mousemove 400 $((300 + step * 10)); sleep 0.05; done
  xdotool mouseup "$button"
  sleep 0.5
  import -window "$win" "$E2E_DIR/after.png"
  changed=$(compare -metric AE "$E2E_DIR/before.png" "$E2E_DIR/after.png" null: 2>&1)
  [[ "$changed" -gt 10000 ]] || fail "a drag with button $button changed only $changed pixels"
}
drag_changes_picture 1
echo "ok: a left drag turns the house"
drag_changes_picture 3
echo "ok: a right drag moves it"
xdotool windowfocus --sync "$win"
xdotool key Escape
check_status "Escape"

# Yes: a window without decoration covering the screen.
start_app "$PROGRAM"
win=$(answer_question 1) || exit 1
read -r w h x y < <(geometry "$win")
[[ "${w}x${h}+$x+$y" == "${E2E_SCREEN}+0+0" ]] || fail "full-screen window is ${w}x${h}+$x+$y"
echo "ok: Yes opens a window covering the $E2E_SCREEN screen"
xdotool windowfocus --sync "$win"
xdotool key Escape
check_status "Escape in full screen"

# The window manager's close request.
start_app "$PROGRAM" --windowed
win=$(wait_window "$TITLE") || fail "no window with --windowed: $(cat "$E2E_DIR/stderr")"
"$SEND_CLOSE" "$win"
check_status "A close request"

# Alt+F4.
start_app "$PROGRAM" --windowed
win=$(wait_window "$TITLE") || fail "no window with --windowed: $(cat "$E2E_DIR/stderr")"
xdotool windowfocus --sync "$win"
xdotool key alt+F4
check_status "Alt+F4"
