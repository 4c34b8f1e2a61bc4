#!/usr/bin/env bash
# A model followed as it is saved: 100 saves in quick succession, bad and
# good in turn, some written in place and some renamed over the file as
# editors do. The viewer keeps running and ends showing the last good model.
# The last save is a good one: saves come faster than frames, so a good file
# that a bad one replaces at once may never be seen, by any viewer.
# Usage: reload_e2e.sh PROGRAM MODELS_FOLDER
set -uo pipefail
PROGRAM=$(realpath "$1")
MODELS=$(realpath "$2")
TITLE="Sistema per la creazione di modelli"
source "$(dirname "$0")/lib.sh"
start_xvfb

cd "$E2E_DIR" || fail "no folder"
cp "$MODELS/house.toml" near.toml
sed 's/^translate = \[0.0, -2.5, -32.5\]/translate = [0.0, -2.5, -45.0]/' near.toml >far.toml
cmp -s near.toml far.toml && fail "the second model is the same as the first"
printf 'format = 1\n[[placement]]\nelement = "A"\nbounds = [0, 0, 300, 1]\n' >bad.toml
# It starts as the far one and ends, saved last, as the near one.
cp far.toml model.toml

start_app "$PROGRAM" --model model.toml --windowed
win=$(wait_window "$TITLE") || fail "no window: $(cat "$E2E_DIR/stderr")"
for i in $(seq 100); do
  if (( i % 2 == 1 )); then source=bad.toml; elif (( i % 4 == 2 )); then source=far.toml; else source=near.toml; fi
  if (( i % 3 == 0 )); then
    cp "$source" .model.toml.tmp && mv .model.toml.tmp model.toml
  else
    cp "$source" model.toml
  fi
  last_good=${last_good:-}
  [[ "$source" != bad.toml ]] && last_good=$source
done
[[ -s "$E2E_DIR/status" ]] && fail "the viewer ended during the saves: $(cat "$E2E_DIR/stderr")"
grep -q "model.toml:4:17: 'bounds' reaches off the lattice" "$E2E_DIR/stderr" ||
  fail "a bad save said nothing: $(head -5 "$E2E_DIR/stderr")"
echo "ok: the viewer keeps running through 100 saves, good and bad"

# The last good model, as a snapshot renders it; the window shows the same
# above its status bar.
"$PROGRAM" --model "$last_good" --snapshot expected.png --frames 2 || fail "no snapshot of $last_good"
convert expected.png -crop 800x570+0+0 +repage expected_top.png
shows_last_good() {
  import -window "$win" shown.png 2>/dev/null || return 1
  convert shown.png -crop 800x570+0+0 +repage shown_top.png
  (( $(compare -metric AE -fuzz 5% expected_top.png shown_top.png null: 2>&1) < 2000 ))
}
wait_until 20 shows_last_good ||
  fail "the window does not show the last good model ($last_good): $(compare -metric AE -fuzz 5% expected_top.png shown_top.png null: 2>&1) pixels differ"
echo "ok: the window ends showing the last good model"

xdotool windowfocus --sync "$win" key Escape
[[ "$(wait_exit)" == 0 ]] || fail "the viewer did not end with status 0"
