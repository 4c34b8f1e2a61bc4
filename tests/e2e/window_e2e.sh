#!/usr/bin/env bash
# The real program in a real X server, used as a person would: the
# full-screen question with the mouse and the keyboard, both kinds of window,
# the three ways to end it, dragging, a held key, a drag whose button goes up
# elsewhere, and a size the window manager imposes.
# Usage: window_e2e.sh PROGRAM SEND_CLOSE
set -uo pipefail
PROGRAM=$1
SEND_CLOSE=$2
source "$(dirname "$0")/lib.sh"
start_xvfb
read -r SCREEN_W SCREEN_H < <(echo "${E2E_SCREEN/x/ }")

check_status() {
  local how=$1 status
  status=$(wait_exit) || fail "$how did not end the program"
  [[ "$status" == 0 ]] || fail "$how ended the program with status $status: $(cat "$E2E_DIR/stderr")"
  echo "ok: $how ends the program with status 0"
}

# Whether the program's window covers the screen (full screen) or is 800 x 600.
expect_window() {
  local kind=$1 how=$2 win w h x y
  win=$(wait_window "$TITLE") || fail "no window after $how: $(cat "$E2E_DIR/stderr")"
  read -r w h x y < <(geometry "$win")
  if [[ "$kind" == full ]]; then
    [[ "${w}x${h}+$x+$y" == "${E2E_SCREEN}+0+0" ]] || fail "$how: the full-screen window is ${w}x${h}+$x+$y"
  else
    [[ "$w x $h" == "800 x 600" ]] || fail "$how: the window's client area is $w x $h"
  fi
  echo "$win"
}

end_with_escape() {
  xdotool windowfocus --sync "$1"
  xdotool key Escape
  check_status "$2" >/dev/null
}

has_focus() { [[ "$(xdotool getwindowfocus)" == "$(($1))" ]]; }

# The question box: centred, the caption its title, a window class, and its
# line on standard error. No opens the 800 x 600 window, with the mouse.
start_app "$PROGRAM"
box=$(wait_window "Video!") || fail "the question box did not appear: $(cat "$E2E_DIR/stderr")"
read -r w h x y < <(geometry "$box")
(( x == (SCREEN_W - w) / 2 && y == (SCREEN_H - h) / 2 )) || fail "the box is not centred: ${w}x${h}+$x+$y"
xprop -id "$box" WM_CLASS | grep -q '"modelli"' || fail "the box has no window class: $(xprop -id "$box" WM_CLASS)"
grep -qx "modelli: Video!: Settare lo schermo intero?" "$E2E_DIR/stderr" || fail "no line on standard error: $(cat "$E2E_DIR/stderr")"
echo "ok: the question box is centred, has a class, and says its line"
click_box_button "$box" 2 2
win=$(expect_window windowed "a click on No") || exit 1
echo "ok: No opens an 800 x 600 window titled \"$TITLE\""
xprop -id "$win" WM_NORMAL_HINTS | grep -q "minimum size: 800 by 600" &&
  xprop -id "$win" WM_NORMAL_HINTS | grep -q "maximum size: 800 by 600" ||
  fail "the window does not ask for a fixed size: $(xprop -id "$win" WM_NORMAL_HINTS)"
echo "ok: the window asks the window manager for a fixed size"

# Dragging with either button moves the camera: the picture changes.
drag_changes_picture() {
  local button=$1 changed
  settled_screenshot "$win" "$E2E_DIR/before.png" || fail "the picture changes by itself"
  xdotool mousemove 400 300 mousedown "$button"
  for step in 1 2 3 4 5; do xdotool mousemove 400 $((300 + step * 10)); done
  xdotool mouseup "$button"
  # A loaded machine may take a while to draw it: wait for the change itself.
  moved() {
    import -window "$win" "$E2E_DIR/after.png" 2>/dev/null || return 1
    changed=$(compare -metric AE "$E2E_DIR/before.png" "$E2E_DIR/after.png" null: 2>&1)
    [[ "$changed" -gt 10000 ]]
  }
  wait_until 30 moved || fail "a drag with button $button changed only $changed pixels"
  settled_screenshot "$win" "$E2E_DIR/after.png" || fail "the picture does not settle after a drag"
}
drag_changes_picture 1
echo "ok: a left drag turns the house"
drag_changes_picture 3
echo "ok: a right drag moves it"

# A drag whose button goes up while the window is away (unmapped, as on
# another desktop) ends with it: moving the mouse afterwards turns nothing.
# The picture the press turned to is the one to come back: a window just
# mapped again shows whatever was behind it until the program has drawn
# into it, which on a loaded machine may take a while.
settled_screenshot "$win" "$E2E_DIR/before.png" || fail "the picture changes by itself"
xdotool mousemove 400 300 mousedown 1 mousemove 400 310
shows() {
  import -window "$win" "$E2E_DIR/now.png" 2>/dev/null || return 1
  changed=$(compare -metric AE -fuzz 2% "$1" "$E2E_DIR/now.png" null: 2>&1)
  [[ "$changed" -lt 100 ]]
}
wait_until 30 eval '! shows "$E2E_DIR/before.png"' || fail "the press and the move did not turn the house"
settled_screenshot "$win" "$E2E_DIR/turned.png" || fail "the picture does not settle while the button is held"
xdotool windowunmap --sync "$win"
xdotool mouseup 1
xdotool windowmap --sync "$win"
wait_until 30 shows "$E2E_DIR/turned.png" || fail "the window came back without its picture ($changed pixels apart)"
for step in 1 2 3 4 5; do xdotool mousemove $((400 + step * 20)) $((310 + step * 20)); done
settled_screenshot "$win" "$E2E_DIR/moved.png" || fail "the picture does not settle after moving the mouse"
changed=$(compare -metric AE -fuzz 2% "$E2E_DIR/turned.png" "$E2E_DIR/moved.png" null: 2>&1)
[[ "$changed" -lt 100 ]] || fail "moving the mouse with no button held still turns the house ($changed pixels)"
echo "ok: a drag ends when its button goes up while the window is away"
drag_changes_picture 1
echo "ok: and the next drag turns the house again"

# A key held for 10 s leaves no backlog that would keep Escape waiting
# (held keys' repeats are folded; the unit tests count them).
xdotool windowfocus --sync "$win"
xdotool keydown a
sleep 10
xdotool keyup a
xdotool key Escape
check_status "Escape after a held key" >/dev/null
echo "ok: after a key held for 10 s, Escape ends the program"

# The keyboard answers the question: the first button has the focus; Tab,
# Shift+Tab and the arrows move it; Enter and Space press; Y and N choose.
while read -r keys kind; do
  start_app "$PROGRAM"
  box=$(wait_window "Video!") || fail "the question box did not appear: $(cat "$E2E_DIR/stderr")"
  # The box takes the keyboard itself.
  wait_until 10 has_focus "$box" || fail "the box does not take the keyboard focus"
  xdotool key ${keys//,/ }
  win=$(expect_window "$kind" "the keys ${keys//,/ }") || exit 1
  end_with_escape "$win" "Escape"
  echo "ok: the keys ${keys//,/ } answer $([[ $kind == full ]] && echo Yes || echo No)"
done <<'KEYS'
Return full
Tab,Return windowed
Tab,Tab,space full
shift+Tab,space windowed
Right,KP_Enter windowed
Right,Left,Return full
n windowed
y full
KEYS

# Yes, with the mouse: a window without decoration covering the screen.
start_app "$PROGRAM"
box=$(wait_window "Video!") || fail "the question box did not appear: $(cat "$E2E_DIR/stderr")"
click_box_button "$box" 1 2
win=$(expect_window full "a click on Yes") || exit 1
echo "ok: Yes opens a window covering the $E2E_SCREEN screen"
end_with_escape "$win" "Escape in full screen"

# Closing the box without an answer is a failed box: full screen.
start_app "$PROGRAM"
box=$(wait_window "Video!") || fail "the question box did not appear: $(cat "$E2E_DIR/stderr")"
"$SEND_CLOSE" "$box"
win=$(expect_window full "closing the box") || exit 1
echo "ok: closing the question box opens full screen"
end_with_escape "$win" "Escape"

# A size imposed on the window: the picture fills it, not its old corner.
start_app "$PROGRAM" --windowed
win=$(wait_window "$TITLE") || fail "no window with --windowed: $(cat "$E2E_DIR/stderr")"
xdotool windowsize --sync "$win" 1000 700
picture_fills() {
  settled_screenshot "$win" "$E2E_DIR/resized.png" || return 1
  local box_width
  box_width=$(convert "$E2E_DIR/resized.png" -fuzz 10% -trim -format "%w" info:)
  (( box_width > 900 ))
}
wait_until 10 picture_fills || fail "the picture does not fill the 1000 x 700 window"
echo "ok: a size imposed on the window is the size of the picture"
end_with_escape "$win" "Escape"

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

# A snapshot shows no box even where a display is: a damaged texture's
# message is a line on standard error, and the picture is written.
mkdir -p "$E2E_DIR/snap"
printf '\0\0\n\0\0\0\0\0\0\0\0\0\4\0\4\0\30\0\205' >"$E2E_DIR/snap/rock.tga"
( cd "$E2E_DIR/snap" && timeout 60 "$PROGRAM" --snapshot house.png --frames 1 ) 2>"$E2E_DIR/snap/stderr" ||
  fail "the snapshot with a damaged texture failed: $(cat "$E2E_DIR/snap/stderr")"
grep -qx "modelli: ERROR: Could not read from file: rock.tga" "$E2E_DIR/snap/stderr" ||
  fail "no line for the damaged texture: $(cat "$E2E_DIR/snap/stderr")"
[[ -s "$E2E_DIR/snap/house.png" ]] || fail "no picture"
echo "ok: a snapshot shows no box; the texture's message is a line"

# After the damaged texture's box is answered, with no window manager to hand
# the keyboard on, the program has it again: Escape in the window ends it.
pushd "$E2E_DIR/snap" >/dev/null && start_app "$PROGRAM" --windowed && popd >/dev/null
box=$(wait_window "ERROR") || fail "no box for the damaged texture: $(cat "$E2E_DIR/stderr")"
read -r w h x y < <(geometry "$box")
xdotool mousemove $((x + w / 2)) $((y + h / 4))
wait_until 30 has_focus "$box" || fail "the texture's box does not take the keyboard"
xdotool key Return
wait_until 30 window_gone "$box" || fail "Return did not close the texture's box"
win=$(wait_window "$TITLE") || fail "no window after the texture's box: $(cat "$E2E_DIR/stderr")"
read -r w h x y < <(geometry "$win")
xdotool mousemove $((x + w / 2)) $((y + h / 2))
wait_until 30 has_focus "$win" || fail "the window does not have the keyboard again after the box"
xdotool key Escape
check_status "Escape after a box"
