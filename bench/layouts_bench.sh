#!/usr/bin/env bash
# Times "tessello make" for every layout style on 100 photos at 3840x2160 with contour and shadow,
# and reports CPU seconds per placed photo next to the index grid's.
# Usage: bench/layouts_bench.sh TESSELLO_BINARY PHOTO_FOLDER [OUT_FOLDER]
set -euo pipefail
bin=${1:?tessello binary}
folder=${2:?photo folder}
out=${3:-$(mktemp -d)}
. "$(dirname "$0")/photo_list.sh"
pick_photos "$folder" 100
export QT_QPA_PLATFORM=offscreen
common=(--size 3840x2160 --contour 3:FFFFFF --shadow 8 --seed 1)
# style | options | photos the options place
runs=(
  "index|--rows 10 --cols 10|100"
  "ellipse|--picw 0.15 --pich 0.15 --sc 60 --picsc 0.8|100"
  "way|--rows 10 --cols 10|100"
  "room|--rows 5 --cols 4 --sc 40|100"
  "sun|--raycnt 10 --ringcnt 10 --picw 0.05 --pich 0.05 --doubled 0|100"
  "spiral|--picw 0.03 --pich 0.04 --drad 0.02 --optimal 0|100"
  "haos|--picw 0.1 --pich 0.1 --dpos 0.05 --dug 30 --mask $out/no-mask.bmp|100"
)
printf "%-8s %8s %8s %12s\n" style photos cpu_s ms_per_photo
base=""
for r in "${runs[@]}"; do
  IFS='|' read -r style opts count <<<"$r"
  /usr/bin/time -f "%U %S %e" -o "$out/time.txt" "$bin" make --style "$style" $opts "${common[@]}" \
    --photos "${photos[@]}" -o "$out/$style.jpg" >/dev/null 2>&1 || { echo "$style failed" >&2; exit 1; }
  cpu=$(awk '{print $1 + $2}' "$out/time.txt")
  per=$(awk -v c="$cpu" -v n="$count" 'BEGIN{printf "%.1f", 1000 * c / n}')
  [ -z "$base" ] && base=$per
  ratio=$(awk -v p="$per" -v b="$base" 'BEGIN{printf "%.2f", p / b}')
  printf "%-8s %8s %8.2f %12s  (x%s of index)\n" "$style" "$count" "$cpu" "$per" "$ratio"
done
