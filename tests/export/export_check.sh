#!/usr/bin/env bash
# Exports of the house and the example models, merged and exact, checked by
# the tools other people use: the Khronos glTF Validator must report nothing (no error, no
# warning, no info), and assimp must import the .glb and the .obj with the triangles
# the program says it wrote.
# Usage: export_check.sh PROGRAM ASSETS_FOLDER NODE_MODULES
set -uo pipefail
PROGRAM=$(realpath "$1")
ASSETS=$(realpath "$2")
MODULES=$3
source "$(dirname "$0")/../e2e/lib.sh"
VALIDATE=$(dirname "$(realpath "$0")")/validate_gltf.cjs
[[ -d "$MODULES/gltf-validator" ]] || fail "the glTF validator is not installed in $MODULES (scripts/deps installs it)"

# The triangles a viewer draws: each mesh's faces once for every node that
# draws it (placements alike share one mesh in a .glb).
triangles_imported() {
  assimp info "$1" --raw 2>/dev/null | awk '
    /^Meshes:  \(name\)/ { in_meshes = 1; next }
    in_meshes && /^ +[0-9]+ \(.*\): \[/ {
      split($0, parts, "[")
      split(parts[2], counts, "/")
      faces[$1] = counts[3] + 0
      next
    }
    in_meshes { in_meshes = 0 }
    /\(mesh [0-9, ]+\)$/ {
      list = $0
      sub(/.*\(mesh /, "", list)
      sub(/\)$/, "", list)
      n = split(list, ids, ", ")
      for (k = 1; k <= n; ++k) total += faces[ids[k]]
    }
    END { print total + 0 }'
}

# Faces drawn with no texture bound: a model without textures, and one whose
# first placement's empty slot leaves none bound yet.
cat >"$E2E_DIR/bare.toml" <<'TOML'
format = 1
[[placement]]
element = "SLAB"
bounds = [-4, -4, 4, 4]
edits = [{ door = [0, 0] }]
TOML
cat >"$E2E_DIR/slots.toml" <<'TOML'
format = 1
[[texture]]
name = "grass"
file = "gras.bmp"
[[placement]]
element = "A"
bounds = [-4, -4, 4, 4]
textures = ["", "grass", ""]
[[placement]]
element = "B"
bounds = [-4, -4, 4, 4]
transform = [{ translate = [0.0, 3.0, 0.0] }]
textures = ["grass", "", "grass"]
TOML
cp "$ASSETS/gras.bmp" "$E2E_DIR/"

cd "$ASSETS" || fail "no assets folder"
for faces in merged exact; do
for model in "" arcade.toml tower.toml "$E2E_DIR/bare.toml" "$E2E_DIR/slots.toml"; do
  name=${model:-house (built in)}
  name="${name##*/} ($faces)"
  args=()
  [[ -n "$model" ]] && args=(--model "$model")
  [[ "$faces" == exact ]] && args+=(--exact)
  for format in glb obj; do
    out=$E2E_DIR/model.$format
    said=$("$PROGRAM" "${args[@]}" --export "$out") || fail "$name: the export to .$format failed"
    written=$(echo "$said" | sed -n 's/.* placements*, \([0-9]*\) triangles.*/\1/p')
    [[ -n "$written" && "$written" -gt 0 ]] || fail "$name: the export says: $said"
    imported=$(triangles_imported "$out")
    [[ "$imported" == "$written" ]] || fail "$name: assimp imports $imported triangles of the .$format, not $written"
  done
  report=$(node "$VALIDATE" "$MODULES" "$E2E_DIR/model.glb") || fail "$name: the validator says: $report"
  echo "ok: $name: $written triangles; assimp imports them all from the .glb and the .obj; $report"
done
done

# A file that cannot be written, and a format this program does not write.
"$PROGRAM" --export /nonexistent/dir/house.glb 2>"$E2E_DIR/err"
[[ $? == 1 ]] && grep -q "cannot write /nonexistent/dir/house.glb: cannot write in /nonexistent/dir" "$E2E_DIR/err" ||
  fail "an export to a folder that does not exist: $(cat "$E2E_DIR/err")"
# Each file named once: the .obj by the program, the ones beside it by the writer.
"$PROGRAM" --export /proc/house.obj 2>"$E2E_DIR/err"
[[ $? == 1 && "$(cat "$E2E_DIR/err")" == "modelli: cannot write /proc/house.obj: cannot make a new file in /proc: the folder takes none" ]] ||
  fail "an export into /proc: $(cat "$E2E_DIR/err")"
"$PROGRAM" --export house.stl 2>/dev/null
[[ $? == 2 ]] || fail "an export to .stl is not a usage error"
echo "ok: an export that cannot be written says why; an unknown format is a usage error"
