#!/usr/bin/env bash
# The layer cache and the camera previews, each against the program without them:
#   render    "tessello render" of a grid of PNG photos (which cannot be decoded reduced) with the
#             layer cache warm against it cold (emptied before each run): CPU and wall through
#             farm-bench --vs, and the two pictures compared byte for byte
#   window    a saved 400-photo grid opened, built again, undone and redone in the window with the
#             cache off, cold and warm (bench/gui_build_bench.cpp)
#   picker    the photo picker opening a folder of 2,000 12-MP camera JPEGs with EXIF previews,
#             and the same folder without them (bench/camera_folder.cpp, bench/gui_picker_bench.cpp)
# Usage: bench/layer_cache.sh TESSELLO_BINARY PHOTO_FOLDER BENCH_FOLDER [render|window|picker]...
#   PNG_COUNT (default 40) photos of PNG_SIZE (3000x2000, 6 MP) for render; RUNS (3) repeats;
#   PICKER_COUNT (2000) pictures for the picker. Everything is written below a temporary folder,
#   its own XDG_CACHE_HOME included, so the user's caches are left alone.
set -euo pipefail
bin=$(readlink -f "${1:?tessello binary}")
folder=$(readlink -f "${2:?photo folder (bench/corpus.sh makes one)}")
benchdir=$(readlink -f "${3:?folder of the benchmark programs}")
shift 3
cases=("$@")
[ ${#cases[@]} -gt 0 ] || cases=(render window picker)
runs=${RUNS:-3}
here=$(dirname "$(readlink -f "$0")")
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
export QT_QPA_PLATFORM=offscreen
export XDG_CACHE_HOME="$out/cache" HOME="$out/home"
mkdir -p "$HOME"
. "$here/photo_list.sh"

for case in "${cases[@]}"; do
  case $case in
  render)
    n=${PNG_COUNT:-40}
    size=${PNG_SIZE:-3000x2000}
    mkdir -p "$out/png"
    pick_photos "$folder" "$n"
    # Each photo of the corpus is converted once; a repeat is a copy, a photo file of its own.
    declare -A made=()
    i=0
    for p in "${photos[@]}"; do
      png="$out/png/$(printf 'p%03d' $i).png"
      if [ -n "${made[$p]:-}" ]; then
        cp "${made[$p]}" "$png"
      else
        MAGICK_THREAD_LIMIT=1 convert "$p" -resize "$size!" "$png"
        made[$p]=$png
      fi
      i=$((i + 1))
    done
    side=$(awk -v n="$n" 'BEGIN{print int(sqrt(n) + 0.999)}')
    "$bin" make --style index --rows "$side" --cols "$side" --size 3840x2160 --contour 3:FFFFFF \
      --shadow 8 --photos "$out"/png/*.png -o "$out/png.tslo" >/dev/null
    rm -rf "$XDG_CACHE_HOME"
    "$bin" render "$out/png.tslo" -o "$out/cold.png" >/dev/null
    "$bin" render "$out/png.tslo" -o "$out/warm.png" >/dev/null
    if cmp -s "$out/cold.png" "$out/warm.png"; then same="byte-identical"; else same="PICTURES DIFFER"; fi
    echo "render of $n PNG photos of $size: warm against cold, the two pictures $same"
    # farm-bench's own options, --vs among them, come before the "--" that starts the command.
    farm-bench -n "$runs" --timeout 1800 \
      --vs "sh -c 'rm -rf $XDG_CACHE_HOME; exec $bin render $out/png.tslo -o $out/cold.png'" \
      -- "$bin" render "$out/png.tslo" -o "$out/warm.png"
    ;;
  window)
    pick_photos "$folder" 400
    "$bin" make --style index --rows 20 --cols 20 --size 3840x2160 --contour 3:FFFFFF --shadow 8 \
      --photos "${photos[@]}" -o "$out/grid.tslo" >/dev/null
    for mode in off cold warm; do
      "$benchdir/gui_build_bench" "$out/grid.tslo" "$runs" "$mode" >"$out/gui-$mode.txt"
    done
    gui() { awk -v k="$2" '$1 == k {print $2}' "$out/gui-$1.txt"; }
    printf "%-22s %10s %10s %10s %10s %10s %10s\n" "400 photos (ms)" off_wall off_cpu cold_wall \
      cold_cpu warm_wall warm_cpu
    for op in open build build_written undo_build redo_build; do
      printf "%-22s %10s %10s %10s %10s %10s %10s\n" "$op" "$(gui off ${op}_ms)" \
        "$(gui off ${op}_cpu_ms)" "$(gui cold ${op}_ms)" "$(gui cold ${op}_cpu_ms)" \
        "$(gui warm ${op}_ms)" "$(gui warm ${op}_cpu_ms)"
    done
    for op in open undo_build redo_build; do
      awk -v op="$op" -v w="$(gui warm ${op}_ms)" -v wc="$(gui warm ${op}_cpu_ms)" \
        -v c="$(gui cold ${op}_ms)" -v cc="$(gui cold ${op}_cpu_ms)" -v o="$(gui off ${op}_ms)" \
        'BEGIN{printf "%s: warm %.0f ms to the canvas, CPU %.3f x cold; cold wall %.2f x no cache\n", op, w, wc / cc, c / o}'
    done
    awk -v b="$(gui off build_ms)" -v c="$(gui cold build_ms)" -v cw="$(gui cold build_written_ms)" \
      'BEGIN{printf "build: with the cache written %.3f x the wall without a cache (%.3f x until every layer is written)\n", c / b, cw / b}'
    ;;
  picker)
    count=${PICKER_COUNT:-2000}
    "$benchdir/camera_folder" "$folder" "$out/camera" "$count"
    "$benchdir/gui_picker_bench" "$out/camera" "$runs"
    rm -rf "$out/camera"
    "$benchdir/camera_folder" "$folder" "$out/plain" "$count" --no-preview
    "$benchdir/gui_picker_bench" "$out/plain" "$runs"
    rm -rf "$out/plain"
    ;;
  *) echo "unknown case $case" >&2; exit 2 ;;
  esac
done
