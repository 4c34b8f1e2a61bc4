# Helpers for driving the real program in a private X server, as a person would.
# Source it; it starts Xvfb on a free display and stops it on exit.

E2E_SCREEN=${E2E_SCREEN:-1024x768}
E2E_DIR=$(mktemp -d)
XVFB_PID=

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

cleanup() {
  if [[ -n "${APP_PID:-}" ]]; then
    pkill -P "$APP_PID" 2>/dev/null
    kill "$APP_PID" 2>/dev/null
  fi
  [[ -n "$XVFB_PID" ]] && kill "$XVFB_PID" 2>/dev/null
  rm -rf "$E2E_DIR"
}
trap cleanup EXIT

start_xvfb() {
  exec {fd}> "$E2E_DIR/display"
  Xvfb -displayfd "$fd" -screen 0 "${E2E_SCREEN}x24" -nolisten tcp >"$E2E_DIR/xvfb.log" 2>&1 &
  XVFB_PID=$!
  for _ in $(seq 100); do
    [[ -s "$E2E_DIR/display" ]] && break
    sleep 0.05
  done
  [[ -s "$E2E_DIR/display" ]] || fail "Xvfb did not start: $(cat "$E2E_DIR/xvfb.log")"
  export DISPLAY=":$(head -n1 "$E2E_DIR/display")"
}

# The id of the top-level window with this exact title, waiting up to 30 s
# (under load a start now and then takes well over ten seconds here).
wait_window() {
  local title=$1 id
  for _ in $(seq 600); do
    id=$(xwininfo -root -children 2>/dev/null | awk -v t="\"$title\":" 'index($0, t) {print $1; exit}')
    if [[ -n "$id" ]]; then
      # Mapped and drawn, not merely created.
      if xwininfo -id "$id" 2>/dev/null | grep -q 'Map State: IsViewable'; then
        echo "$id"
        return 0
      fi
    fi
    sleep 0.05
  done
  return 1
}

# "WIDTH HEIGHT X Y" of a window.
geometry() {
  xwininfo -id "$1" | awk '/Absolute upper-left X/ {x=$4} /Absolute upper-left Y/ {y=$4}
                           /Width:/ {w=$2} /Height:/ {h=$2} END {print w, h, x, y}'
}

# Starts the program in the background; its exit status lands in $E2E_DIR/status.
start_app() {
  rm -f "$E2E_DIR/status"
  ( "$@" >"$E2E_DIR/stdout" 2>"$E2E_DIR/stderr"; echo $? >"$E2E_DIR/status" ) &
  APP_PID=$!
}

# Waits up to 10 s for the program to end and prints its exit status.
wait_exit() {
  for _ in $(seq 200); do
    if [[ -s "$E2E_DIR/status" ]]; then
      APP_PID=
      cat "$E2E_DIR/status"
      return 0
    fi
    sleep 0.05
  done
  return 1
}

# Clicks button INDEX (1 = leftmost) of a message box that has COUNT buttons,
# until the box goes away. The buttons are found in a screenshot of the box:
# along a row through them, the outline colour is the one that shows exactly
# twice per button.
click_box_button() {
  local id=$1 index=$2 count=$3 w h x y row pixels outline left right
  for _ in $(seq 20); do
    xwininfo -id "$id" >/dev/null 2>&1 || return 0
    read -r w h x y < <(geometry "$id")
    row=$((h * 72 / 100))
    if import -window "$id" "$E2E_DIR/box.png" 2>/dev/null; then
      pixels=$(convert "$E2E_DIR/box.png" -crop "${w}x1+0+$row" +repage txt:- | awk 'NR > 1 {split($1, p, ","); print p[1], $3}')
      outline=$(echo "$pixels" | awk '{print $2}' | sort | uniq -c | awk -v n=$((2 * count)) '$1 == n {print $2; exit}')
      read -r left right < <(echo "$pixels" | awk -v c="$outline" '$2 == c {print $1}' |
                             awk -v k="$index" 'NR == 2 * k - 1 {l = $1} NR == 2 * k {print l, $1}')
      [[ -n "$outline" && -n "$right" ]] && xdotool mousemove "$((x + (left + right) / 2))" "$((y + row))" click 1
    fi
    sleep 0.25
  done
  fail "could not click button $index of the box"
}
