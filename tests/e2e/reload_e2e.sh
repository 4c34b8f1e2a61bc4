#!/usr/bin/env bash
# A model followed as it is saved, as people save: while the full-screen
# question is up; through a symlink; into a folder replaced by a new one; a
# link pointed elsewhere; 100 saves good and bad, in place and renamed over
# the file; two saves in immediate succession again and again on a loaded
# machine; a texture saved alone; a texture caught half-written. Every time
# the window ends showing the last save, and no box stops it; left alone, it
# draws no frame.
# Usage: reload_e2e.sh PROGRAM ASSETS_FOLDER SWAP_PROBE_LIBRARY
set -uo pipefail
PROGRAM=$(realpath "$1")
ASSETS=$(realpath "$2")
PROBE=$(realpath "$3")
source "$(dirname "$0")/lib.sh"
begin_in_folder
mkdir work store
cp "$ASSETS"/*.bmp "$ASSETS"/*.tga work/
cp "$ASSETS/house.toml" near.toml
# Same size as near.toml: a save of one over the other changes no length.
sed 's/^translate = \[0.0, -2.5, -32.5\]/translate = [0.0, -2.5, -45.0]/' near.toml >far.toml
sed 's/^translate = \[0.0, -2.5, -32.5\]/translate = [0.0, -2.5, -25.0]/' near.toml >close.toml
cmp -s near.toml far.toml && fail "the models are the same"
(( $(stat -c %s near.toml) == $(stat -c %s far.toml) )) || fail "near.toml and far.toml differ in size"
printf 'format = 1\n[[placement]]\nelement = "A"\nbounds = [0, 0, 300, 1]\n' >bad.toml

# The picture each model gives, between the toolbar and the status bar, rendered headless with
# the same textures.
for m in near far close; do
  cp $m.toml work/picture.toml
  "$PROGRAM" --model work/picture.toml --snapshot $m.png --frames 2 || fail "no snapshot of $m.toml"
  convert $m.png -crop 800x520+0+50 +repage ${m}_top.png
done
rm work/picture.toml
# The far model with the grass's texture saved over by the paving's.
mkdir paved
cp work/*.bmp work/*.tga paved/
cp work/pavement.bmp paved/gras.bmp
cp far.toml paved/picture.toml
"$PROGRAM" --model paved/picture.toml --snapshot far_paved.png --frames 2 || fail "no snapshot of the paved model"
convert far_paved.png -crop 800x520+0+50 +repage far_paved_top.png

shows() {
  import -window "$win" shown.png 2>/dev/null || return 1
  convert shown.png -crop 800x520+0+50 +repage shown_top.png
  (( $(compare -metric AE -fuzz 5% "$1_top.png" shown_top.png null: 2>&1) < 2000 ))
}
# Waits for the window to show model $1 (up to 60 s: the machine may be loaded).
expect() {
  wait_until 60 shows "$1" ||
    fail "$2: the window does not show $1.toml: $(compare -metric AE -fuzz 5% "$1_top.png" shown_top.png null: 2>&1) pixels differ"
  echo "ok: $2"
}

# The model is reached through a symlink in the folder of its textures.
cp far.toml store/model.toml
ln -s ../store/model.toml work/model.toml
# Each swap of the window's buffers logs a line.
start_app env LD_PRELOAD="$PROBE" SWAP_PROBE_LOG="$E2E_DIR/swaps.log" SWAP_PROBE_AT=400,300 \
  "$PROGRAM" --model work/model.toml
box=$(wait_window "Video!") || fail "the question box did not appear: $(cat "$E2E_DIR/stderr")"
cp near.toml store/model.toml
xdotool windowfocus --sync "$box" key n
win=$(wait_window "$TITLE - model.toml") || fail "no window titled with the model: $(cat "$E2E_DIR/stderr")"
expect near "a save made while the question was up is shown"

# Left alone, the window rests: once its picture is drawn, no frame follows
# (drawing the same picture again and again would swap many times a second).
swaps() { wc -l <"$E2E_DIR/swaps.log" 2>/dev/null || echo 0; }
swaps_settled() { local n; n=$(swaps); sleep 0.5; (( $(swaps) == n )); }
wait_until 30 swaps_settled || fail "the window never rests"
before=$(swaps)
sleep 3
(( $(swaps) == before )) || fail "the untouched window drew $(( $(swaps) - before )) frames in 3 s"
echo "ok: the untouched window rests (no frame drawn in 3 s, after $before)"

cp far.toml store/model.toml
expect far "a save to the target of the symlink is shown"

# A texture saved alone, the model untouched.
cp work/gras.bmp gras.bmp
cp work/pavement.bmp work/gras.bmp
expect far_paved "a texture saved alone is shown"
cp gras.bmp work/gras.bmp
expect far "the texture saved back is shown"

mv store store.old
mkdir store
cp close.toml store/model.toml
expect close "a save into a folder made anew is shown"
# A save into the old folder reads nothing: F5 then reads the file once,
# and its reload is the only one said.
reloads() { grep -c ": reloaded$" "$E2E_DIR/stderr"; }
before=$(reloads)
cp near.toml store.old/model.toml
sleep 1
xdotool windowfocus --sync "$win" key F5
wait_until 30 eval '(( $(reloads) > before ))' || fail "F5 read nothing"
(( $(reloads) == before + 1 )) || fail "a save into the old folder was read: $(( $(reloads) - before )) reloads"
shows close || fail "a save into the old folder is shown"
echo "ok: the old folder is no longer followed"

ln -sfn ../store.old/model.toml work/model.toml
expect near "a link pointed at another file is a change"

for i in $(seq 100); do
  if (( i % 2 == 1 )); then source=bad.toml; elif (( i % 4 == 2 )); then source=close.toml; else source=far.toml; fi
  if (( i % 3 == 0 )); then
    cp "$source" work/.model.toml.tmp && mv work/.model.toml.tmp work/model.toml
  else
    cp "$source" work/model.toml
  fi
done
[[ -s "$E2E_DIR/status" ]] && fail "the viewer ended during the saves: $(cat "$E2E_DIR/stderr")"
expect far "after 100 saves, good and bad, the last is shown"

# A bad save on its own (one that a good save replaces at once may never be
# read): it says where and why, and the last good model stays.
cp bad.toml work/model.toml
wait_until 30 grep -q "model.toml:4:17: 'bounds' reaches off the lattice" "$E2E_DIR/stderr" ||
  fail "a bad save said nothing: $(tail -5 "$E2E_DIR/stderr")"
shows far || fail "a bad save took the last good model away"
echo "ok: a bad save says where and why, and the last good model stays"

# Two saves in immediate succession, the second of the same size as the
# first, while two busy processes load the machine.
BUSY=""
for _ in 1 2; do ( while :; do :; done ) & BUSY+=" $!"; done
trap 'kill $BUSY 2>/dev/null; cleanup' EXIT
for round in $(seq 10); do
  if (( round % 2 == 1 )); then cp far.toml work/model.toml; cp near.toml work/model.toml; last=near
  else cp near.toml work/model.toml; cp far.toml work/model.toml; last=far; fi
  wait_until 60 shows $last || fail "two saves in a row, round $round: the window does not show the second"
done
kill $BUSY 2>/dev/null
echo "ok: two saves in a row, 10 times on a loaded machine: the second is always shown"

# A texture caught half-written: no box, the window goes on, and the repaired
# texture and the next save are shown.
cp work/rock.tga rock.tga
head -c 500 rock.tga >work/rock.tga
cp near.toml work/model.toml
wait_until 30 grep -q "rock.tga" "$E2E_DIR/stderr" || fail "the damaged texture said nothing on standard error"
xwininfo -root -children | grep -q '"ERROR"' && fail "a box came up for the damaged texture"
cp rock.tga work/rock.tga
cp far.toml work/model.toml
expect far "a half-written texture raises no box, and the saves after it are shown"

# With no window manager, a new size given to the window: the status bar
# follows it, along the bottom and across the whole width.
xdotool windowsize --sync "$win" 1000 700
colour_at() { convert shown.png -crop "1x1+$1+$2" +repage -depth 8 txt:- | awk 'NR == 2 {print $3}'; }
bar_follows() {
  import -window "$win" shown.png 2>/dev/null || return 1
  [[ "$(colour_at 990 690)" == "#F0F0F0" && "$(colour_at 400 590)" != "#F0F0F0" ]]
}
wait_until 30 bar_follows || fail "the status bar does not follow the window's new size"
echo "ok: the status bar follows the window's size"

[[ "$(close_with_escape "$win")" == 0 ]] || fail "the viewer did not end with status 0"
