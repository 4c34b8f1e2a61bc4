# Helpers for driving the real program in a private X server, as a person would.
# Source it; it starts Xvfb on a free display and stops it on exit.

E2E_SCREEN=${E2E_SCREEN:-1024x768}
# The program's window title; a model's window adds " - NAME.toml".
TITLE="Sistema per la creazione di modelli"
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
  # The number is written once the server listens; a client is only sure of
  # it once the server answers.
  for _ in $(seq 200); do
    xdpyinfo >/dev/null 2>&1 && return 0
    kill -0 "$XVFB_PID" 2>/dev/null || fail "Xvfb ended on $DISPLAY: $(cat "$E2E_DIR/xvfb.log")"
    sleep 0.05
  done
  fail "Xvfb on $DISPLAY does not answer: $(cat "$E2E_DIR/xvfb.log")"
}

# The start of a script that works on files: the X server up, and its private
# folder the working one.
begin_in_folder() {
  start_xvfb
  cd "$E2E_DIR" || fail "no folder"
}

# Starts the program (the command line that follows NAME) and waits for the
# window of model NAME, focused; its id in $win.
open_model_window() {
  local name=$1
  shift
  start_app "$@"
  win=$(wait_window "$TITLE - $name") || fail "no window: $(cat "$E2E_DIR/stderr")"
  xdotool windowfocus --sync "$win"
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

# Waits up to 30 s for the program to end and prints its exit status.
wait_exit() {
  for _ in $(seq 600); do
    if [[ -s "$E2E_DIR/status" ]]; then
      APP_PID=
      cat "$E2E_DIR/status"
      return 0
    fi
    sleep 0.05
  done
  return 1
}

# Runs a command until it succeeds, for at most SECONDS; false when it never does.
wait_until() {
  local deadline=$(($(date +%s%N) + $1 * 1000000000))
  shift
  until "$@"; do
    (( $(date +%s%N) < deadline )) || return 1
    sleep 0.05
  done
}

# Takes screenshots of a window into FILE until two in a row are the same,
# so that the picture is one the program has settled on (up to 10 s).
settled_screenshot() {
  local id=$1 file=$2 previous="$E2E_DIR/previous.png" differing
  import -window "$id" "$previous" 2>/dev/null
  for _ in $(seq 50); do
    sleep 0.1
    import -window "$id" "$file" 2>/dev/null || continue
    differing=$(compare -metric AE -fuzz 2% "$previous" "$file" null: 2>&1)
    [[ "$differing" == 0 ]] && return 0
    cp "$file" "$previous"
  done
  return 1
}

# "X Y" of the middle of button INDEX (1 = leftmost) of a message box with
# COUNT buttons, in the box's own coordinates, found in a screenshot as a
# person finds them: along the rows through the buttons, the edge colours
# (grey, or blue for the focused one) come in two runs per button.
box_button_centre() {
  local id=$1 index=$2 count=$3
  import -window "$id" "$E2E_DIR/box.png" 2>/dev/null || return 1
  convert "$E2E_DIR/box.png" txt:- | awk -v want=$((2 * count)) -v k="$index" '
    NR > 1 && ($3 == "#ADADAD" || $3 == "#0078D7") { split($1, p, /[,:]/); row[p[2]] = row[p[2]] " " p[1] }
    END {
      for (y in row) {
        n = split(row[y], xs, " "); runs = 0; previous = -9
        for (i = 1; i <= n; i++) {
          if (xs[i] != previous + 1) { runs++; first[runs] = xs[i] }
          last[runs] = xs[i]; previous = xs[i]
        }
        if (runs != want) continue
        if (top == "" || y + 0 < top) top = y + 0
        if (bottom == "" || y + 0 > bottom) bottom = y + 0
        left = first[2 * k - 1]; right = last[2 * k]
      }
      if (top == "") exit 1
      print int((left + right) / 2), int((top + bottom) / 2)
    }'
}

# Clicks button INDEX (1 = leftmost) of a message box that has COUNT buttons
# and waits for the box to go away.
click_box_button() {
  local id=$1 index=$2 count=$3 bx by w h x y
  read -r bx by < <(box_button_centre "$id" "$index" "$count") || fail "no buttons found in the box"
  read -r w h x y < <(geometry "$id")
  xdotool mousemove "$((x + bx))" "$((y + by))" click 1
  wait_until 10 window_gone "$id" || fail "the box stayed after a click on button $index"
}

# A press at (x1, y1), a drag in steps to (x2, y2), a release.
drag() {
  xdotool mousemove "$1" "$2"
  sleep 0.3
  xdotool mousedown 1
  xdotool mousemove $(( ($1 + $3) / 2 )) $(( ($2 + $4) / 2 ))
  sleep 0.1
  xdotool mousemove "$3" "$4"
  sleep 0.3
  xdotool mouseup 1
}

window_gone() { ! xwininfo -id "$1" >/dev/null 2>&1; }

# Whether window WIN, below its toolbar and above its status bar, shows
# MODEL as PROGRAM's snapshot of it does (in the current folder), with the
# snapshot's camera options that follow.
shows_file() {
  "$1" --model "$3" --snapshot expected.png --frames 2 "${@:4}" 2>/dev/null || return 1
  import -window "$2" shown.png 2>/dev/null || return 1
  convert expected.png -crop 800x520+0+50 +repage expected_part.png
  convert shown.png -crop 800x520+0+50 +repage shown_part.png
  (( $(compare -metric AE -fuzz 5% expected_part.png shown_part.png null: 2>&1) < 300 ))
}

# The model file after each act, kept as state-N.toml to undo back through:
# first_state FILE keeps it as it starts; changed WHAT waits for it to
# differ from the last state kept, then keeps it; $acts counts the acts.
first_state() {
  STATE_FILE=$1
  acts=0
  cp "$STATE_FILE" state-0.toml
}
changed() {
  wait_until 20 eval '! cmp -s "$STATE_FILE" "state-$acts.toml"' ||
    fail "$1: the file did not change: $(tail -2 "$E2E_DIR/stderr")"
  sleep 0.2
  acts=$((acts + 1))
  cp "$STATE_FILE" "state-$acts.toml"
}
# Ctrl+Z once for each act, each bringing back the file before it, byte for byte.
undo_every_act() {
  local step
  for (( step = acts; step > 0; step-- )); do
    xdotool key ctrl+z
    wait_until 20 cmp -s "$STATE_FILE" "state-$((step - 1)).toml" ||
      fail "undo of act $step did not bring back the text before it: $(diff "state-$((step - 1)).toml" "$STATE_FILE")"
  done
  echo "ok: $acts undos take every act back byte for byte"
}

# Closes a model's window as a person does, the window WIN (or the one with
# the focus) taking the keys: Escape steps back through what is pending,
# then asks, and a second Escape within two seconds closes it; a question
# still open never closed it. A question that timed out on a loaded machine
# is asked again. Prints the exit status.
close_with_escape() {
  local asked
  [[ -n "${1:-}" ]] && xdotool windowfocus --sync "$1"
  for _ in $(seq 12); do
    asked=$(grep -c "Esc again to close the window" "$E2E_DIR/stderr")
    xdotool key Escape
    for _ in $(seq 40); do
      [[ -s "$E2E_DIR/status" ]] && { wait_exit; return; }
      if (( $(grep -c "Esc again to close the window" "$E2E_DIR/stderr") > asked )); then
        [[ -s "$E2E_DIR/status" ]] && fail "the window closed at the question"
        break
      fi
      sleep 0.05
    done
  done
  wait_exit
}

# Escape, and Escape again at the question, ends the program, with status 0.
escape_ends_program() {
  local status
  status=$(close_with_escape) || fail "Escape did not end the program"
  [[ "$status" == 0 ]] || fail "the program ended with status $status: $(cat "$E2E_DIR/stderr")"
  echo "ok: Escape ends the program with status 0"
}
