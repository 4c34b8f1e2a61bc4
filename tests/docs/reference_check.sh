#!/usr/bin/env bash
# The model format page's reference block is a model that --check takes,
# with no error, next to the textures it names.
# Usage: reference_check.sh PROGRAM PAGE ASSETS_FOLDER
set -uo pipefail
PROGRAM=$(realpath "$1")
PAGE=$(realpath "$2")
ASSETS=$(realpath "$3")
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
cp "$ASSETS"/*.bmp "$ASSETS"/*.tga "$dir"
awk '/^## Reference/ {in_section = 1} in_section && /^```/ {if (inside) exit; inside = 1; next} inside' "$PAGE" \
  >"$dir/reference.toml"
[[ -s "$dir/reference.toml" ]] || { echo "FAIL: no reference block in $PAGE" >&2; exit 1; }
( cd "$dir" && "$PROGRAM" --check reference.toml ) >"$dir/found" 2>&1
status=$?
if [[ $status != 0 ]] || grep -q ": error:" "$dir/found"; then
  echo "FAIL: the reference block fails --check (status $status):" >&2
  cat "$dir/found" >&2
  exit 1
fi
echo "ok: the reference block is a model --check takes$( [[ -s "$dir/found" ]] && echo ", with: $(cat "$dir/found")")"
