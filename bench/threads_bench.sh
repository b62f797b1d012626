#!/usr/bin/env bash
# Builds a 400-photo collage with "tessello make" and watches the process's threads while it
# runs (sampling /proc/PID/task), then reports the most threads seen next to the core count and
# the wall time. The build is expected to use at most one thread per core plus its own main
# thread.
# Usage: bench/threads_bench.sh TESSELLO_BINARY PHOTO_FOLDER [STYLE]
set -euo pipefail
bin=${1:?tessello binary}
folder=${2:?photo folder (bench/corpus.sh makes one)}
style=${3:-index}
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
. "$(dirname "$0")/photo_list.sh"
pick_photos "$folder" 400
case "$style" in
  index) opts=(--rows 20 --cols 20) ;;
  room) opts=(--rows 10 --cols 10 --sc 40) ;;
  *) opts=() ;;
esac
export QT_QPA_PLATFORM=offscreen
start=$(date +%s.%N)
"$bin" make --style "$style" "${opts[@]}" --size 3840x2160 --contour 3:FFFFFF --shadow 8 --seed 1 \
  --photos "${photos[@]}" -o "$out/collage.jpg" >/dev/null 2>"$out/err.txt" &
pid=$!
most=0
samples=0
while kill -0 "$pid" 2>/dev/null; do
  n=$(ls "/proc/$pid/task" 2>/dev/null | wc -l) || n=0
  [ "$n" -gt "$most" ] && most=$n
  samples=$((samples + 1))
  sleep 0.005
done
wait "$pid" || { cat "$out/err.txt" >&2; exit 1; }
end=$(date +%s.%N)
printf "style %s, 400 photos: most threads %d (cores %d, limit %d), %d samples, wall %.2f s\n" \
  "$style" "$most" "$(nproc)" $(($(nproc) + 1)) "$samples" "$(awk -v a="$start" -v b="$end" 'BEGIN{print b - a}')"
