#!/usr/bin/env bash
# Builds a folder of real photographs for the benchmarks from the Debian package
# mate-backgrounds: downloads the package into a temporary folder, unpacks it and copies every
# JPEG flat into the target folder.
# Usage: bench/corpus.sh [FOLDER]   (default /tmp/bench-photos)
set -euo pipefail
out=${1:-/tmp/bench-photos}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
(cd "$work" && apt-get download mate-backgrounds >/dev/null)
deb=$(ls "$work"/mate-backgrounds_*_all.deb | head -1)
dpkg -x "$deb" "$work/unpacked"
mkdir -p "$out"
find "$work/unpacked" -type f \( -iname '*.jpg' -o -iname '*.jpeg' \) -print0 |
  while IFS= read -r -d '' f; do cp -f "$f" "$out/"; done
count=$(find "$out" -maxdepth 1 -type f \( -iname '*.jpg' -o -iname '*.jpeg' \) | wc -l)
echo "$count photos in $out"
