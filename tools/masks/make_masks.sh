#!/usr/bin/env bash
# Rebuilds the shipped mask pictures in data/Masks/ from tools/masks/make_masks.cpp.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
g++ -std=c++20 -O1 -fPIC "$here/make_masks.cpp" -o "$tmp/make_masks" $(pkg-config --cflags --libs Qt6Gui)
mkdir -p "$root/data/Masks"
QT_QPA_PLATFORM=offscreen "$tmp/make_masks" "$root/data/Masks"
