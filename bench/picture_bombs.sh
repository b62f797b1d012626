#!/usr/bin/env bash
# What a picture bomb costs a collage: makes 20000 × 20000 PNG, GIF, BMP, TIFF and PSD files (and
# interlaced PNG and GIF, and a palette TIFF in one strip) of a few megabytes, and uncompressed
# BMP, TGA, PCX, PSD and TIFF files of 1.2 GB each (bench/picture_bombs.cpp), then times `make` of
# a 1600 × 1200 collage of real photos with and without each bomb among them, with each bomb as
# the background picture and as a chaos mask, and a `--mask /dev/zero` that must be refused.
# Prints peak memory (maximum resident set, /usr/bin/time -v), wall and CPU (user + system) time of
# each run and the bomb's cost above the collage without it.
# Usage: bench/picture_bombs.sh [PHOTO_FOLDER] [TESSELLO_BINARY]
#   PHOTO_FOLDER defaults to /tmp/bench-photos (bench/corpus.sh makes it); the binary to the
#   release build, which this script builds with the bomb maker (in $TESSELLO_BUILD, by default
#   build/release).
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
folder=${1:-/tmp/bench-photos}
build=${TESSELLO_BUILD:-$here/build/release}
export CCACHE_BASEDIR="$here" CCACHE_NOHASHDIR=1
cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTESSELLO_TESTS=OFF \
  -DTESSELLO_BENCH=ON >/dev/null
cmake --build "$build" --target tessello picture_bombs >&2
bin=${2:-$build/bin/tessello}
bombs=${TESSELLO_BOMBS:-/tmp/tessello-bombs}
mkdir -p "$bombs"
files=(bomb.png bomb.gif bomb.bmp bomb.tif bomb.psd interlaced.png interlaced.gif onestrip.tif
  raw.bmp raw.tga raw.pcx raw.psd raw.tif)
for f in "${files[@]}"; do
  if [ ! -s "$bombs/$f" ]; then
    echo "Making the bombs in $bombs" >&2
    "$build/bin/picture_bombs" "$bombs" 20000
    break
  fi
done
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
. "$here/bench/photo_list.sh"
pick_photos "$folder" 11
export QT_QPA_PLATFORM=offscreen
common=(make --style index --rows 4 --cols 3 --size 1600x1200 --seed 7)

# run NAME ARGS...: prints peak memory, wall and CPU seconds and the exit status; the figures
# go to $out/NAME as "MB wall cpu status".
run() {
  local name=$1
  shift
  local status=0
  /usr/bin/time -v -o "$out/$name.time" "$@" >"$out/$name.log" 2>&1 || status=$?
  local kb secs cpu
  kb=$(awk -F': ' '/Maximum resident set size/ {print $2}' "$out/$name.time")
  secs=$(awk -F': ' '/Elapsed \(wall clock\)/ {print $2}' "$out/$name.time" |
    awk -F: '{ if (NF == 3) print $1 * 3600 + $2 * 60 + $3; else print $1 * 60 + $2 }')
  cpu=$(awk -F': ' '/User time|System time/ {s += $2} END {print s}' "$out/$name.time")
  echo "$((kb / 1024)) $secs $cpu $status" >"$out/$name"
  printf "%-15s %6d MB %7.2f s wall %7.2f s CPU  exit %d\n" "$name" $((kb / 1024)) "$secs" \
    "$cpu" "$status"
}

echo "file sizes:"
ls -l "$bombs" | awk 'NR > 1 {printf "  %-10s %10d bytes\n", $9, $5}'
run baseline "$bin" "${common[@]}" --photos "${photos[@]}" -o "$out/base.png"
read -r base_mb base_secs _ _ <"$out/baseline"
worst=0
for f in "${files[@]}"; do
  run "$f" "$bin" "${common[@]}" --photos "$bombs/$f" "${photos[@]}" -o "$out/$f.png"
  read -r mb secs cpu status <"$out/$f"
  extra=$((mb - base_mb))
  [ "$extra" -gt "$worst" ] && worst=$extra
  printf "  %s: %d MB and %.2f s wall above the collage without it%s\n" "$f" "$extra" \
    "$(awk -v a="$secs" -v b="$base_secs" 'BEGIN {print a - b}')" "$([ "$status" -ne 0 ] && echo ", FAILED (see below)")"
  [ "$status" -ne 0 ] && tail -3 "$out/$f.log"
done
# A bomb behind the collage or shaping it must cost no more than one among the photos: each is
# read reduced to what a canvas shows.
chaos=(make --style haos --size 1600x1200 --seed 7)
for f in "${files[@]}"; do
  run "bg-$f" "$bin" "${common[@]}" --photos "${photos[@]}" --background "picture:$bombs/$f" \
    -o "$out/bg-$f.png"
  run "mask-$f" "$bin" "${chaos[@]}" --photos "${photos[@]}" --mask "$bombs/$f" \
    -o "$out/mask-$f.png"
done
run mask-dev-zero "$bin" "${common[@]}" --photos "${photos[@]}" --mask /dev/zero -o "$out/m.png"
echo "--mask /dev/zero: $(tail -1 "$out/mask-dev-zero.log")"
echo "largest cost of a bomb: $worst MB (goal: at most 256 MB, at most 5 s each)"
