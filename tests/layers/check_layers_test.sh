#!/usr/bin/env bash
# The layers' check finds each kind of breach in a small tree, and lets a
# tree that keeps the rule pass. Usage: check_layers_test.sh CHECK_LAYERS
set -uo pipefail
CHECK=$(realpath "$1")
tree=$(mktemp -d)
trap 'rm -rf "$tree"' EXIT
fail() {
  echo "FAIL: $*" >&2
  exit 1
}

mkdir -p "$tree"/{platform/core,platform/sdl,library,include/modelli/window,io/include/io,model/include/model,export,app/include/app}
echo '#include "modelli/render/r.h"' >"$tree/model/m.cpp"
printf '#include "port.h"\n#include <vector>\n' >"$tree/platform/core/messages.cpp"
echo '#pragma once' >"$tree/platform/core/port.h"
printf '#include <SDL.h>\n#include <X11/Xlib.h>\n#include "port.h"\n' >"$tree/platform/sdl/port.cpp"
echo '#pragma once' >"$tree/include/modelli/window/w.h"
mkdir -p "$tree/include/modelli/render" "$tree/library/render"
echo '#pragma once' >"$tree/include/modelli/render/r.h"
printf '#include "modelli/render/r.h"\n#include "modelli/window/w.h"\n' >"$tree/library/render/p.cpp"
echo '#pragma once' >"$tree/model/include/model/m.h"
echo '#pragma once' >"$tree/io/include/io/f.h"
echo '#pragma once' >"$tree/app/include/app/a.h"
printf '#include "model/m.h"\n#include "io/f.h"\n#include <vector>\n#include "house_model.h"\n' >"$tree/app/main.cpp"
echo 'target_link_libraries(modelli_app PUBLIC modelli_model modelli_io)' >"$tree/app/CMakeLists.txt"
out=$("$CHECK" "$tree") || fail "a tree that keeps the rule is refused: $out"
echo "ok: a tree that keeps the rule passes"

while IFS='|' read -r what file text expected; do
  cp -r "$tree" "$tree.bad"
  printf '%b' "$text" >>"$tree.bad/$file"
  out=$("$CHECK" "$tree.bad")
  status=$?
  rm -rf "$tree.bad"
  [[ $status == 1 ]] || fail "$what: status $status"
  [[ "$out" == *"$expected"* ]] || fail "$what: said $out"
  echo "ok: $what is found"
done <<'CASES'
a model file including the program's header|model/m.cpp|#include "app/a.h"\n|model/m.cpp:2: model includes "app/a.h" of app
the library including a model header|include/modelli/window/w.h|#include "model/m.h"\n|include/modelli/window/w.h:2: library includes "model/m.h" of model
io including model, above it|io/include/io/f.h|#include "model/m.h"\n|io/include/io/f.h:2: io includes "model/m.h" of model
a link upwards|model/CMakeLists.txt|target_link_libraries(modelli_model\n  PUBLIC modelli_library modelli_export)\n|model/CMakeLists.txt:2: model links modelli_export
the source root on an include path|export/CMakeLists.txt|target_include_directories(modelli_export PRIVATE ${PROJECT_SOURCE_DIR})\n|export/CMakeLists.txt:1: puts the whole source tree
the core including SDL|platform/core/messages.cpp|#include <SDL.h>\n|platform/core/messages.cpp:3: includes <SDL.h>, which only the SDL port may
the core including GL|platform/core/messages.cpp|#  include <GL/gl.h>\n|platform/core/messages.cpp:3: the platform's core includes <GL/gl.h>
the library including SDL|library/l.cpp|#include "SDL_syswm.h"\n|library/l.cpp:1: includes <SDL_syswm.h>
a layer above, in angle brackets|model/m.cpp|#include <app/a.h>\n|model/m.cpp:2: model includes "app/a.h" of app
a layer above, through ../|model/m.cpp|#include "../app/include/app/a.h"\n|model/m.cpp:2: model includes "../app/include/app/a.h" of app
a library edge not listed|include/modelli/window/w.h|#include "modelli/render/r.h"\n|window includes "modelli/render/r.h" of render, an edge not in
the core including a system header|platform/core/messages.cpp|#include <unistd.h>\n|platform/core/messages.cpp:3: the platform's core includes <unistd.h>
the model layer drawing|model/m.cpp|#include <GL/gl.h>\n|model/m.cpp:2: the model layer includes <GL/gl.h>
the model layer reaching the window|model/m.cpp|#include "modelli/window/w.h"\n|model/m.cpp:2: the model layer includes "modelli/window/w.h" of the window
CASES
