#!/usr/bin/env bash
# Makes the shipped collage templates: data/Collages/<kind>/N.blank with its 320 x 240 preview
# N.bmp, each built by our own engine from photos of Debian's mate-backgrounds package (GPL-2+;
# see data/Collages/README.txt). Run from the repository after ./run has built the program;
# it replaces the numbered templates in the five kind folders.
# Usage: tools/templates/make_templates.sh
set -euo pipefail
repo=$(cd "$(dirname "$0")/../.." && pwd)
bin="$repo/build/release/bin"
tessello="$bin/tessello"
[ -x "$tessello" ] || { echo "build the program first: ./run --help" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

"$repo/tools/mate_photos.sh" "$work"
photos=("$work"/photos/{nature,abstract}/*.jpg)
cp "$work/copyright.txt" "$repo/data/Collages/mate-backgrounds-copyright.txt"

# Masks by their shipped path, so the template keeps only the bare name.
masks="$bin/Masks"
size=1600x1200

make_one() {  # kind, then the make options
  local kind=$1; shift
  local folder="$repo/data/Collages/$kind"
  mkdir -p "$folder"
  "$tessello" make --size $size --seed 7 --photos "${photos[@]}" --save-template "$folder" \
    -o "$work/last.png" "$@"
}

for kind in Simple Haos Regular 3d Mosaic; do
  rm -f "$repo/data/Collages/$kind"/[0-9]*.blank "$repo/data/Collages/$kind"/[0-9]*.bmp
done

# Simple: the index grid.
make_one Simple --style index --rows 4 --cols 4 --ofsx 3 --ofsy 3 --contour 4:ffffff --shadow 6 \
  --background colour:e8e2d6
make_one Simple --style index --rows 5 --cols 5 --ofsx 2 --ofsy 2 --centerphoto 1 --contour 3:ffffff \
  --background gradient:9:2b4a6f:9fc3e6
make_one Simple --style index --rows 5 --cols 4 --ofsx 1 --ofsy 1 --doubled 1 --background colour:1e1e1e

# Haos: photos scattered inside a shape.
make_one Haos --style haos --mask "$masks/Heart.bmp" --picw 0.12 --pich 0.12 --avug 0 --dug 25 --dpos 0.05 \
  --contour 2:ffffff --shadow 4 --background gradient:1:f7d6e0:fdf2f5
make_one Haos --style haos --mask "$masks/Star.bmp" --picw 0.1 --pich 0.1 --avug 0 --dug 40 --dpos 0.08 \
  --contour 3:ffffff --shadow 5 --background colour:16324f
make_one Haos --style haos --mask "$masks/Circle.bmp" --picw 0.13 --pich 0.13 --avug 10 --dug 20 --dpos 0.05 \
  --contour 4:ffffff --shadow 6 --background gradient:3:d9e7c8:6b8e4e

# Regular: the sun and the spiral.
make_one Regular --style sun --raycnt 8 --ringcnt 3 --doubled 1 --isrot 1 --picw 0.14 --pich 0.14 \
  --contour 3:ffffff --shadow 5 --background gradient:5:ffe08a:e0782c
make_one Regular --style spiral --picw 0.1 --pich 0.1 --drad 0.05 --optimal 1 --isrot 1 --contour 3:ffffff \
  --shadow 4 --background gradient:2:e6eef5:9ab3c9
make_one Regular --style spiral --picw 0.1 --pich 0.1 --drad 0.03 --optimal 1 --isrot 1 --contour 3:ffffff \
  --background colour:2a2a35

# 3d: the ellipse, the way and the room.
make_one 3d --style ellipse --picw 0.2 --pich 0.2 --picsc 0.8 --contour 3:ffffff --shadow 5 --background colour:101820
make_one 3d --style way --rows 3 --cols 6 --contour 4:ffffff --background gradient:1:cfd8dc:37474f
make_one 3d --style room --rows 3 --cols 3 --sc 40 --contour 3:ffffff --background colour:3b3024

# Mosaic: every photo whole, the canvas filled; one photo marked large in the second.
make_one Mosaic --style mosaic --gap 8 --background colour:ffffff
make_one Mosaic --style mosaic --gap 14 --hero "${photos[0]}" --hero "${photos[0]}" \
  --background colour:1e1e1e
make_one Mosaic --style mosaic --gap 0 --hero "${photos[3]}" --background colour:000000

ls -l "$repo"/data/Collages/*/
