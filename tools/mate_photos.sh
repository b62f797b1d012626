#!/usr/bin/env bash
# Unpacks the photographs our shipped pictures are made from into a folder: the nature and
# abstract pictures of Debian's mate-backgrounds package (GPL-2+), without the very large ones
# and the desktop logos, and the package's copyright file as copyright.txt.
# Usage: tools/mate_photos.sh FOLDER   (the photos land in FOLDER/photos/nature and .../abstract;
# take them in that order: "$FOLDER"/photos/{nature,abstract}/*.jpg)
set -euo pipefail
out=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
(cd "$work" && apt-get download mate-backgrounds >/dev/null)
dpkg-deb -x "$work"/mate-backgrounds_*.deb "$work/x"
for kind in nature abstract; do
  mkdir -p "$out/photos/$kind"
  for f in "$work"/x/usr/share/backgrounds/mate/$kind/*.jpg; do
    case "$f" in *_3840x2160*|*_5640x3172*) continue ;; esac
    cp "$f" "$out/photos/$kind/"
  done
done
cp "$work/x/usr/share/doc/mate-backgrounds/copyright" "$out/copyright.txt"
[ "$(find "$out/photos" -name "*.jpg" | wc -l)" -ge 8 ] || { echo "too few photos in mate-backgrounds" >&2; exit 1; }
