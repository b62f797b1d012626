#!/usr/bin/env bash
# "make --style ellipse" at 3840 x 2160 as the number of photos grows, to a flat JPEG and to a
# layered PSD: CPU time per photo against the smallest count, and peak memory against what the
# build must hold. The photos are the folder's, repeated as often as needed.
#
# What the build must hold at N photos: the layers' own pixels plus a fixed part taken from the smallest count's JPEG build (its peak less its
# layers: the canvas, the workers' buffers, the program itself). Goals: CPU per photo at most
# 1.2 x the smallest count's, peak at most 1.3 x what the build must hold. Every ellipse layer
# holds a whole cell, drawn smaller towards the far side of the ring; the nearest photo is placed
# at the cell's size, so the layers' own pixels are N x the largest layer record of the PSD
# (4 bytes a pixel).
# Usage: bench/ellipse_scale.sh TESSELLO_BINARY PHOTO_FOLDER   (COUNTS="100 4000", RUNS=1)
set -euo pipefail
bin=$(readlink -f "${1:?tessello binary}")
folder=$(readlink -f "${2:?photo folder (bench/corpus.sh makes one)}")
runs=${RUNS:-1}
here=$(dirname "$(readlink -f "$0")")
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
export QT_QPA_PLATFORM=offscreen
. "$here/photo_list.sh"
. "$here/timed.sh"

# The MB of N cells of the largest layer record's size in a PSD (the background aside).
layer_mb() {
  python3 - "$1" <<'PY'
import struct, sys
f = open(sys.argv[1], 'rb')
head = f.read(26)
wide = struct.unpack('>H', head[4:6])[0] == 2
n = 8 if wide else 4
for _ in range(2):  # colour mode data, image resources
    f.seek(struct.unpack('>I', f.read(4))[0], 1)
f.read(2 * n)  # section and layer info lengths
count = abs(struct.unpack('>h', f.read(2))[0])
largest = 0
for i in range(count):
    top, left, bottom, right = struct.unpack('>4i', f.read(16))
    channels = struct.unpack('>H', f.read(2))[0]
    f.read(channels * (2 + n) + 12)
    f.seek(struct.unpack('>I', f.read(4))[0], 1)
    if i:
        largest = max(largest, (bottom - top) * (right - left))
print('%.1f' % ((count - 1) * largest * 4 / 2**20))
PY
}

row() { printf "%-28s %8s %8s %9s  %s\n" "$@"; }
row case wall_s cpu_s peak_MB note
base_per="" fixed=""
for n in ${COUNTS:-100 4000}; do
  pick_photos "$folder" "$n"
  printf "%s\n" "${photos[@]}" >"$out/list.txt"
  declare -A peak=()
  for ext in psd jpg; do
    read -r wall cpu mb < <(timed "$bin" make --style ellipse --size 3840x2160 --seed 1 \
      --photos "${photos[@]}" -o "$out/e.$ext")
    per=$(awk -v c="$cpu" -v n="$n" 'BEGIN{printf "%.2f", 1000 * c / n}')
    [ "$ext" = psd ] && layers=$(layer_mb "$out/e.psd")
    if [ -z "$fixed" ] && [ "$ext" = jpg ]; then
      fixed=$(awk -v p="$mb" -v l="$layers" 'BEGIN{printf "%.1f", p - l}')
    fi
    [ -z "$base_per" ] && [ "$ext" = jpg ] && base_per=$per
    [ -z "${base_psd:-}" ] && [ "$ext" = psd ] && base_psd=$per
    ref=$([ "$ext" = jpg ] && echo "$base_per" || echo "$base_psd")
    note="$per CPU ms/photo ($(awk -v a="$per" -v b="$ref" 'BEGIN{printf "%.2f", a / b}') x the first count)"
    peak[$ext]=$mb
    row "ellipse $n -> $ext" "$wall" "$cpu" "$mb" "$note"
  done
  for ext in psd jpg; do
    need=$(awk -v l="$layers" -v f="${fixed:-0}" 'BEGIN{printf "%.1f", l + f}')
    row "  memory $n -> $ext" - - "$need" \
      "$(awk -v p="${peak[$ext]}" -v q="$need" 'BEGIN{printf "peak %.2f x (layers %s MB + fixed %s MB)", p / q, "'"$layers"'", "'"$fixed"'"}')"
  done
done
