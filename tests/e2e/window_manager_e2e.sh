#!/usr/bin/env bash
# Under a tiling window manager (i3), as many desktops run: full screen is
# the whole screen, asked of the window manager, and a model's status bar
# follows the size the manager gives the window.
# Usage: window_manager_e2e.sh PROGRAM ASSETS_FOLDER
set -uo pipefail
PROGRAM=$(realpath "$1")
ASSETS=$(realpath "$2")
source "$(dirname "$0")/lib.sh"
start_xvfb
read -r SCREEN_W SCREEN_H < <(echo "${E2E_SCREEN/x/ }")

printf '# i3 config file (v4)\nfont pango:DejaVu Sans 8\n' >"$E2E_DIR/i3.config"
WM_PID=
trap 'kill $WM_PID 2>/dev/null; cleanup' EXIT
wm_ready() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id"; }
# Ready, or i3 gone: on a loaded machine i3 now and then gives up at once
# ("Cannot open display") on a server that answers; it is started again.
wm_ready_or_gone() { wm_ready || ! kill -0 "$WM_PID" 2>/dev/null; }
for attempt in 1 2 3; do
  i3 -c "$E2E_DIR/i3.config" >"$E2E_DIR/i3.log" 2>&1 &
  WM_PID=$!
  wait_until 30 wm_ready_or_gone
  wm_ready && break
  echo "i3 did not start on $DISPLAY (attempt $attempt): $(cat "$E2E_DIR/i3.log")"
  kill "$WM_PID" 2>/dev/null
  sleep 1
done
wm_ready ||
  fail "i3 did not start on $DISPLAY: $(cat "$E2E_DIR/i3.log"); the server: $(xdpyinfo 2>&1 | head -3) $(cat "$E2E_DIR/xvfb.log")"

cd "$ASSETS" || fail "no assets folder"

# The manager puts windows in frames of its own: look for them anywhere.
managed_window() {
  local id
  for _ in $(seq 600); do
    id=$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -n1)
    [[ -n "$id" ]] && echo "$id" && return 0
    sleep 0.05
  done
  return 1
}

# --fullscreen: the manager is asked, and the window covers the screen.
start_app "$PROGRAM" --fullscreen
win=$(managed_window "$TITLE") || fail "no window: $(cat "$E2E_DIR/stderr")"
covers_screen() {
  xprop -id "$win" _NET_WM_STATE | grep -q _NET_WM_STATE_FULLSCREEN || return 1
  local w h x y
  read -r w h x y < <(geometry "$win")
  [[ "$w $h $x $y" == "$SCREEN_W $SCREEN_H 0 0" ]]
}
wait_until 30 covers_screen ||
  fail "full screen is not full screen: $(geometry "$win"); $(xprop -id "$win" _NET_WM_STATE)"
echo "ok: full screen under a window manager is the whole screen"
xdotool windowfocus --sync "$win" key Escape
[[ "$(wait_exit)" == 0 ]] || fail "Escape did not end the program"

# A model's window, tiled: its status bar lies along the bottom of what the
# manager gave it, across the whole width.
start_app "$PROGRAM" --model house.toml --windowed
win=$(managed_window "$TITLE - house.toml") || fail "no model window: $(cat "$E2E_DIR/stderr")"
# A window of fixed size floats in i3 until it is tiled, as a person does.
i3-msg "[id=$win] floating disable" >/dev/null || fail "i3 would not tile the window"
bar_along_bottom() {
  local w h x y
  read -r w h x y < <(geometry "$win")
  (( w > 800 )) || return 1
  import -window "$win" "$E2E_DIR/tiled.png" 2>/dev/null || return 1
  [[ "$(convert "$E2E_DIR/tiled.png" -crop "1x1+$((w - 10))+$((h - 10))" +repage -depth 8 txt:- |
        awk 'NR == 2 {print $3}')" == "#F0F0F0" ]]
}
wait_until 30 bar_along_bottom || fail "the status bar does not follow the tiled window: $(geometry "$win")"
echo "ok: the status bar follows the size the window manager gives"
[[ "$(close_with_escape "$win")" == 0 ]] || fail "Escape did not end the model's window"
