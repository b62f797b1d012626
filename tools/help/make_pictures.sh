#!/usr/bin/env bash
# Makes the user guide's pictures, data/Help/images/<style>.jpg: one small collage of each of the
# eight styles, built by our own engine from photos of Debian's mate-backgrounds package (GPL-2+;
# see data/Help/README.txt). Run from the repository after ./run has built the program, or name
# another build of it in TESSELLO.
# Usage: [TESSELLO=path/to/tessello] tools/help/make_pictures.sh
set -euo pipefail
repo=$(cd "$(dirname "$0")/../.." && pwd)
tessello=${TESSELLO:-$repo/build/release/bin/tessello}
[ -x "$tessello" ] || { echo "build the program first: ./run --help" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

"$repo/tools/mate_photos.sh" "$work"
photos=("$work"/photos/{nature,abstract}/*.jpg)

out="$repo/data/Help/images"
mkdir -p "$out"
# Small pictures keep the guide light: 360 x 240 pixels, a few tens of kilobytes each.
make_one() {  # style, then its options
  local style=$1; shift
  "$tessello" make --style "$style" --size 360x240 --seed 7 --photos "${photos[@]}" \
    -o "$out/$style.jpg" "$@"
}

make_one ellipse --picw 0.24 --pich 0.24 --picsc 0.8 --contour 3:ffffff --shadow 2 --background colour:101820
make_one way --rows 3 --cols 6 --contour 4:ffffff --background gradient:1:cfd8dc:37474f
make_one room --rows 3 --cols 3 --sc 40 --contour 3:ffffff --background colour:3b3024
make_one sun --raycnt 8 --ringcnt 2 --doubled 1 --isrot 1 --picw 0.16 --pich 0.16 --contour 3:ffffff \
  --shadow 2 --background gradient:5:ffe08a:e0782c
make_one spiral --picw 0.1 --pich 0.1 --drad 0.08 --optimal 1 --isrot 1 --contour 3:ffffff --shadow 2 \
  --background gradient:2:e6eef5:9ab3c9
make_one haos --mask "$(dirname "$tessello")/Masks/Heart.bmp" --picw 0.07 --pich 0.1 --avug -15 --dug 30 \
  --dpos 0.03 --contour 3:ffffff --shadow 2 --background gradient:1:f7d6e0:fdf2f5
make_one index --rows 4 --cols 4 --ofsx 3 --ofsy 3 --contour 4:ffffff --shadow 2 --background colour:e8e2d6
# Nine photos, so each stays large enough to see in so small a mosaic, one of them larger.
"$tessello" make --style mosaic --size 360x240 --seed 7 --photos "${photos[@]:0:9}" \
  --hero "${photos[3]}" -o "$out/mosaic.jpg" --gap 3 --background colour:f4f1ea

ls -l "$out"
