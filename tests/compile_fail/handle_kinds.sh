#!/usr/bin/env bash
# Every case of handle_kinds.cpp but the first must fail to compile, and fail
# on the handle, not on anything else. Usage: handle_kinds.sh CXX INCLUDE_DIR
set -uo pipefail
cxx=$1
include=$2
here=$(dirname "$0")
compile() { "$cxx" -std=c++20 -fsyntax-only -Wall -Werror -DCASE="$1" -I"$include" "$here/handle_kinds.cpp" 2>&1; }

out=$(compile 0) || { echo "FAIL: the kinds where they belong do not compile:"; echo "$out"; exit 1; }
echo "ok: every kind where it belongs compiles"
for case in 1 2 3 4 5 6 7; do
  if out=$(compile "$case"); then
    echo "FAIL: case $case compiles"
    exit 1
  fi
  # The compiler must refuse the handle itself: a conversion it cannot make.
  if ! grep -qiE "cannot convert|could not convert|no viable conversion|no matching|no known conversion|invalid conversion|incompatible" <<<"$out"; then
    echo "FAIL: case $case fails for another reason:"
    echo "$out"
    exit 1
  fi
  echo "ok: case $case is refused: $(grep -m1 -E 'error' <<<"$out" | sed 's/.*error: //')"
done
