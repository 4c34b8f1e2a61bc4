#!/usr/bin/env bash
# What a user, a packager and a programmer get from an installation: the
# viewer and its data under a temporary DESTDIR, the desktop entry, the
# manual, every public header, programs built against the library with
# pkg-config and with find_package, and the Debian package.
# Usage: install_check.sh BUILD_FOLDER SOURCE_FOLDER
set -uo pipefail
BUILD=$(realpath "$1")
SOURCE=$(realpath "$2")
source "$SOURCE/tests/e2e/lib.sh"
ROOT=$E2E_DIR/root
P=$ROOT/usr

DESTDIR=$ROOT cmake --install "$BUILD" --prefix /usr >"$E2E_DIR/install.log" 2>&1 ||
  fail "the installation failed: $(cat "$E2E_DIR/install.log")"
echo "ok: installed under a temporary DESTDIR"

# The installed viewer, from anywhere.
"$P/bin/modelli" --version | grep -qx "modelli [0-9.]*" || fail "--version says: $("$P/bin/modelli" --version)"
mkdir -p "$E2E_DIR/elsewhere"
( cd "$E2E_DIR/elsewhere" && "$P/bin/modelli" --snapshot bare.png 2>/dev/null ) || fail "no snapshot away from the data"
( cd "$P/share/modelli" && "$P/bin/modelli" --snapshot "$E2E_DIR/house.png" ) || fail "no snapshot in the data folder"
golden=$SOURCE/tests/data/golden/house.png
differing() { compare -metric AE -fuzz 5% "$1" "$2" null: 2>&1; }
(( $(differing "$golden" "$E2E_DIR/house.png") < 960 )) ||
  fail "the installed viewer's house differs from the golden picture in $(differing "$golden" "$E2E_DIR/house.png") pixels"
(( $(differing "$golden" "$E2E_DIR/elsewhere/bare.png") > 48000 )) ||
  fail "without its textures the house looks as textured as with them"
( cd "$P/share/modelli" && "$P/bin/modelli" --model house.toml --snapshot "$E2E_DIR/model.png" --exact ) ||
  fail "the installed house model does not render"
cmp -s "$E2E_DIR/house.png" "$E2E_DIR/model.png" || fail "the installed house model, drawn cell by cell, is not the house"
echo "ok: the installed viewer draws the house, with its textures in share/modelli and without them elsewhere, and as a model"

# The desktop entry starts the viewer where its textures are.
entry=$P/share/applications/modelli.desktop
desktop-file-validate "$entry" || fail "desktop-file-validate refuses the entry"
grep -qx "Exec=/usr/bin/modelli" "$entry" && grep -qx "Path=/usr/share/modelli" "$entry" ||
  fail "the entry names the wrong places: $(cat "$entry")"
for size in 48 128; do
  identify -format "%wx%h" "$P/share/icons/hicolor/${size}x$size/apps/modelli.png" | grep -qx "${size}x$size" ||
    fail "no ${size}x$size icon"
done
echo "ok: the desktop entry is valid, starts the viewer in its data folder, and has its icons"

# The manual renders without a warning.
warnings=$(MANROFFOPT=-ww MANWIDTH=80 man -l "$P/share/man/man1/modelli.1.gz" 2>&1 >"$E2E_DIR/manual.txt")
[[ -z "$warnings" ]] || fail "the manual renders with warnings: $warnings"
grep -q "EXIT STATUS" "$E2E_DIR/manual.txt" || fail "the manual has no exit statuses"
echo "ok: the manual renders without warnings"

# Every public header compiles on its own.
count=0
while read -r header; do
  name=${header#"$P/include/"}
  echo "#include <$name>" | c++ -std=c++20 -fsyntax-only -Wall -Wextra -I"$P/include" -x c++ - ||
    fail "$name does not compile on its own"
  count=$((count + 1))
done < <(find "$P/include/modelli" -name '*.h' | sort)
echo "ok: each of the $count public headers compiles on its own"

# The program and the library alone need no test or benchmark framework and
# no X11 development files.
cmake -S "$SOURCE" -B "$E2E_DIR/plain" -DBUILD_TESTING=OFF >"$E2E_DIR/plain.log" 2>&1 ||
  fail "a build without tests does not configure: $(tail -20 "$E2E_DIR/plain.log")"
! grep -E "^(GTest_DIR|benchmark_DIR|X11_X11_INCLUDE_PATH|X11_X11_LIB):" "$E2E_DIR/plain/CMakeCache.txt" ||
  fail "a build without tests still looks for test frameworks or X11"
echo "ok: a build without tests needs neither GoogleTest, Google Benchmark nor X11's files"

start_xvfb

# A program built with pkg-config: the README's, a wall with a door.
export PKG_CONFIG_PATH=$(dirname "$(find "$P" -name modelli.pc)")
c++ -std=c++20 "$SOURCE/examples/one_element/main.cpp" $(pkg-config --cflags --libs modelli) -o "$E2E_DIR/one_element" ||
  fail "the program does not build with pkg-config"
start_app "$E2E_DIR/one_element"
win=$(wait_window "Un elemento") || fail "its window did not open: $(cat "$E2E_DIR/stderr")"
wall_drawn() {
  import -window "$win" "$E2E_DIR/one.png" 2>/dev/null &&
    (( $(convert "$E2E_DIR/one.png" -crop 1x1+200+200 -colorspace gray -format "%[fx:int(255*mean)]" info:) > 150 ))
}
wait_until 10 wall_drawn || fail "the wall is not drawn"
xdotool windowfocus --sync "$win" key Escape
[[ "$(wait_exit)" == 0 ]] || fail "the program did not end with status 0"
echo "ok: a program built with pkg-config opens its window and draws its element"

# A model's window from an empty folder, as the manual suggests: its
# toolbar's pictures come from the data folder (the door button's normal
# picture at its pixel (4, 4)).
mkdir -p "$E2E_DIR/empty"
cd "$E2E_DIR/empty" || fail "no empty folder"
start_app "$P/bin/modelli" --model "$P/share/modelli/arcade.toml" --windowed
cd - >/dev/null || fail "no way back"
win=$(wait_window "Sistema per la creazione di modelli - arcade.toml") ||
  fail "the installed model window did not open: $(cat "$E2E_DIR/stderr")"
door_button_drawn() {
  import -window "$win" "$E2E_DIR/toolbar.png" 2>/dev/null &&
    [[ "$(convert "$E2E_DIR/toolbar.png" -crop 1x1+46+10 -format '%[pixel:p{0,0}]' info:)" == "srgb(61,78,105)" ]]
}
wait_until 20 door_button_drawn || fail "no toolbar from an empty folder: $(cat "$E2E_DIR/stderr")"
! grep -q "toolbar" "$E2E_DIR/stderr" || fail "the toolbar's pictures were said missing: $(cat "$E2E_DIR/stderr")"
[[ "$(close_with_escape "$win")" == 0 ]] || fail "the model window did not end with status 0"
echo "ok: the installed model window shows its toolbar, run from an empty folder"

# The buttons example as a project of its own, with find_package.
cmake -S "$SOURCE/examples/buttons" -B "$E2E_DIR/buttons" -DCMAKE_PREFIX_PATH="$P" >"$E2E_DIR/buttons.log" 2>&1 &&
  cmake --build "$E2E_DIR/buttons" >>"$E2E_DIR/buttons.log" 2>&1 ||
  fail "the example does not build against the installed package: $(tail -20 "$E2E_DIR/buttons.log")"
"$SOURCE/tests/e2e/buttons_e2e.sh" "$E2E_DIR/buttons/buttons" "$P/share/modelli" >"$E2E_DIR/buttons_e2e.log" 2>&1 ||
  fail "the example built with find_package fails: $(cat "$E2E_DIR/buttons_e2e.log")"
echo "ok: the buttons example builds with find_package(modelli) and works"

# The Debian package: what it holds, and what lintian says of it.
cpack -G DEB --config "$BUILD/CPackConfig.cmake" -B "$E2E_DIR/package" >"$E2E_DIR/cpack.log" 2>&1 ||
  fail "cpack failed: $(cat "$E2E_DIR/cpack.log")"
deb=$(find "$E2E_DIR/package" -maxdepth 1 -name '*.deb')
dpkg-deb -c "$deb" | awk '{print $6}' >"$E2E_DIR/contents"
for file in ./usr/bin/modelli ./usr/share/modelli/gras.bmp ./usr/share/modelli/rock.tga ./usr/share/modelli/house.toml \
            ./usr/share/applications/modelli.desktop ./usr/share/icons/hicolor/48x48/apps/modelli.png \
            ./usr/share/man/man1/modelli.1.gz ./usr/share/doc/modelli/copyright ./usr/share/doc/modelli/README.md \
            ./usr/share/doc/modelli/docs/model-format.md ./usr/share/modelli/tool_door_N.BMP; do
  grep -qx "$file" "$E2E_DIR/contents" || fail "the package lacks $file"
done
! grep -q "^./usr/include" "$E2E_DIR/contents" || fail "the package holds the development files"
dpkg-deb -f "$deb" Depends | grep -q "libsdl2-2.0-0" || fail "the package's Depends lack SDL: $(dpkg-deb -f "$deb" Depends)"
lintian --fail-on error "$deb" >"$E2E_DIR/lintian.log" 2>&1 || fail "lintian: $(cat "$E2E_DIR/lintian.log")"
echo "ok: the Debian package holds the viewer and its files, and lintian finds no error"
