#!/usr/bin/env bash
# Compares the pixels two builds of tessello make for each of the seven styles (same photos, same
# seed) and of "render" for one saved project, so a change that must not move a pixel can show it
# did not. Pictures are written as BMP, whose bytes are the pixels, and compared byte for byte.
# Usage: bench/compare_pixels.sh OLD_BINARY NEW_BINARY PHOTO_FOLDER
set -euo pipefail
old=${1:?old tessello binary}
new=${2:?new tessello binary}
folder=${3:?photo folder (bench/corpus.sh makes one)}
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
. "$(dirname "$0")/photo_list.sh"
pick_photos "$folder" 60
export QT_QPA_PLATFORM=offscreen
common=(--size 1920x1080 --contour 3:FFFFFF --shadow 8 --seed 7)
runs=(
  "index|--rows 6 --cols 10"
  "ellipse|--picw 0.15 --pich 0.15 --sc 60 --picsc 0.8"
  "way|--rows 6 --cols 10"
  "room|--rows 5 --cols 4 --sc 40"
  "sun|--raycnt 10 --ringcnt 6 --picw 0.05 --pich 0.05"
  "spiral|--picw 0.03 --pich 0.04 --drad 0.02"
  "haos|--picw 0.1 --pich 0.1 --dpos 0.05 --dug 30"
)
same=0
total=0
compare() {  # name file_old file_new
  total=$((total + 1))
  if cmp -s "$2" "$3"; then
    same=$((same + 1))
    printf "%-8s identical (%d bytes)\n" "$1" "$(stat -c %s "$2")"
  else
    printf "%-8s DIFFERENT: %s bytes differ\n" "$1" "$(cmp -l "$2" "$3" 2>/dev/null | wc -l)"
  fi
}
for r in "${runs[@]}"; do
  IFS='|' read -r style opts <<<"$r"
  for side in old new; do
    bin=$old
    [ $side = new ] && bin=$new
    # shellcheck disable=SC2086
    "$bin" make --style "$style" $opts "${common[@]}" --photos "${photos[@]}" \
      -o "$out/$style.$side.bmp" >/dev/null 2>&1 || { echo "$style failed ($side)" >&2; exit 1; }
  done
  compare "$style" "$out/$style.old.bmp" "$out/$style.new.bmp"
done
# One project, saved by the old build, drawn by both.
"$old" make --style sun --raycnt 8 --ringcnt 4 "${common[@]}" --photos "${photos[@]}" \
  -o "$out/project.tslo" >/dev/null 2>&1
for side in old new; do
  bin=$old
  [ $side = new ] && bin=$new
  "$bin" render "$out/project.tslo" -o "$out/render.$side.bmp" >/dev/null 2>&1
done
compare render "$out/render.old.bmp" "$out/render.new.bmp"
echo "$same of $total pictures identical"
[ "$same" -eq "$total" ]
