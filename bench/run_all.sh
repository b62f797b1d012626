#!/usr/bin/env bash
# The speed benchmarks on the photo corpus, side by side in one run, printed as one table:
#   grid      "make --style index" of 100 photos (10 x 10 tiles of 384 x 216) against the decode
#             floor (djpeg at the tile's DCT scale) and the peers, when PEERS names the peers script
#   stream    the flat picture encoded during the build against encoding it after, on the peers'
#             n100 and n100x sets (PHOTOS, default /tmp/bench-photos) and an ellipse of 100
#   reopen    opening a saved 400-photo grid against decoding its layers' photos on every core
#   canvas    the window's canvas: drag steps and zoom and scroll steps on 7800 x 5200 with 4,500
#             photo layers, and a caption's key-to-repaint time with 400 (wall and CPU time)
#   window    the same grid built again in the window (offscreen, the path of "Обновить") against
#             "make" of it on the command line; undoing and redoing that build against reopening
#   ellipse   "make --style ellipse" at 3840 x 2160 of N photos (bench/ellipse_scale.sh): CPU time
#             per photo and peak memory against what the build must hold, to a JPEG and to a PSD
# Usage: bench/run_all.sh TESSELLO_BINARY PHOTO_FOLDER [BENCH_FOLDER]
#   BENCH_FOLDER holds the benchmark programs (cmake -DTESSELLO_BENCH=ON), for the reopen rows.
#   ELLIPSE_COUNTS (default "100 4000") chooses the ellipse sizes and ELLIPSE_RUNS (1) their
#   repeats; RUNS (3) the repeats of the other rows (medians).
set -euo pipefail
bin=$(readlink -f "${1:?tessello binary}")
folder=$(readlink -f "${2:?photo folder (bench/corpus.sh makes one)}")
benchdir=${3:-}
runs=${RUNS:-3}
here=$(dirname "$(readlink -f "$0")")
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
export QT_QPA_PLATFORM=offscreen
. "$here/photo_list.sh"
. "$here/timed.sh"

row() { printf "%-34s %9s %9s %9s  %s\n" "$@"; }

row case wall_s cpu_s peak_MB note
# -- grid against the decode floor and the peers: the shared peers script (PEERS=path) times the
# command line beside ImageMagick, GraphicsMagick, libvips and djpeg in the same run.
if [ -n "${PEERS:-}" ]; then
  TESSELLO="$bin" RUNS="$runs" bash "$PEERS" table "${PEER_CASES:-(tessello_w1|djpeg_tile2?|vips_w1|gm_w1) 100x?$}" \
    >"$out/peers.txt"
  sed 's/^/  /' "$out/peers.txt"
  # Against the floor: CPU time against djpeg's one process after another, wall time against its
  # two processes side by side.
  peer() { awk -v c="$1" -v n="$2" -v k="$3" '$1 == c && $2 == n {print $k}' "$out/peers.txt"; }
  for n in 100 100x; do
    [ -n "$(peer tessello_w1 $n 3)" ] && [ -n "$(peer djpeg_tile $n 4)" ] && [ -n "$(peer djpeg_tile2 $n 3)" ] ||
      continue
    row "grid n$n against the decode floor" "$(peer tessello_w1 $n 3)" "$(peer tessello_w1 $n 4)" - \
      "$(awk -v w="$(peer tessello_w1 $n 3)" -v c="$(peer tessello_w1 $n 4)" -v fw="$(peer djpeg_tile2 $n 3)" \
        -v fc="$(peer djpeg_tile $n 4)" 'BEGIN{printf "CPU %.2f x djpeg_tile, wall %.2f x djpeg_tile2 (goals 1.10, 1.15)", c / fc, w / fw}')"
  done
fi

# -- the flat picture made during the build (final rows encoded beside the last decodes) against
# the one made after it, same process, same photos (the peers' n100 and n100x sets)
photo_sets=${PHOTOS:-/tmp/bench-photos}
if [ -n "$benchdir" ] && [ -x "$benchdir/streamed_export_bench" ] && [ -d "$photo_sets/n100x" ]; then
  TESSELLO_BENCH_N100="$photo_sets/n100" TESSELLO_BENCH_N100X="$photo_sets/n100x" \
    "$benchdir/streamed_export_bench" --benchmark_repetitions="$runs" \
    --benchmark_report_aggregates_only=true --benchmark_format=csv 2>"$out/stream.err" >"$out/stream.csv" ||
    tail -3 "$out/stream.err" >&2
  # name,iterations,real_time,cpu_time,... in ms; medians only
  stream() { awk -F, -v b="\"BM_$1/streamed:$2/process_time/real_time_median\"" '$1 == b {print $'"$3"' / 1000}' "$out/stream.csv"; }
  for b in GridN100 GridN100x Ellipse100; do
    [ -n "$(stream $b 1 3)" ] || continue
    row "$b, encode during the build" "$(stream $b 1 3)" "$(stream $b 1 4)" - \
      "$(awk -v a="$(stream $b 1 3)" -v b="$(stream $b 0 3)" 'BEGIN{printf "%.2f x the wall of encoding after it (%.2f s)", a / b, b}')"
  done
fi

# -- reopening a saved 400-photo project
grid_args=(make --style index --rows 20 --cols 20 --size 3840x2160 --contour 3:FFFFFF --shadow 8)
reopen=""
decode=""
if [ -n "$benchdir" ] && [ -x "$benchdir/reopen_bench" ]; then
  pick_photos "$folder" 400
  grid_photos=("${photos[@]}")
  "$bin" "${grid_args[@]}" --photos "${grid_photos[@]}" -o "$out/reopen.tslo" >/dev/null 2>&1
  TESSELLO_BENCH_PROJECT="$out/reopen.tslo" "$benchdir/reopen_bench" \
    --benchmark_format=csv 2>"$out/reopen.err" >"$out/reopen.csv" || tail -3 "$out/reopen.err" >&2
  reopen=$(awk -F, '/BM_ReopenProject/ {print $3}' "$out/reopen.csv")
  decode=$(awk -F, '/BM_DecodeLayerPhotos/ {print $3}' "$out/reopen.csv")
  row "reopen 400-photo project (ms)" "$reopen" - - \
    "$(awk -v a="$reopen" -v b="$decode" 'BEGIN{printf "%.2f x decoding its layers on all cores (%.0f ms)", a / b, b}')"
fi

# -- the canvas in the window: drag, zoom, scroll and caption typing
if [ -n "$benchdir" ] && [ -x "$benchdir/gui_canvas_bench" ]; then
  "$benchdir/gui_canvas_bench" "$folder" 2>"$out/canvas.err" | sed 's/^/  /' ||
    tail -3 "$out/canvas.err" >&2
fi

# -- the same project built in the window against the command line, and its build undone
if [ -n "$reopen" ] && [ -x "$benchdir/gui_build_bench" ]; then
  read -r cliwall clicpu _ <<<"$(timed "$bin" "${grid_args[@]}" --photos "${grid_photos[@]}" -o "$out/cli.tslo")"
  "$benchdir/gui_build_bench" "$out/reopen.tslo" "$runs" >"$out/gui.txt" 2>"$out/gui.err" ||
    { tail -3 "$out/gui.err" >&2; echo "failed: gui_build_bench" >&2; exit 1; }
  gui() { awk -v k="$1" '$1 == k {print $2 / 1000}' "$out/gui.txt"; }
  row "make 400 photos, command line" "$cliwall" "$clicpu" - ""
  row "make 400 photos, window" "$(gui build_ms)" "$(gui build_cpu_ms)" - \
    "$(awk -v a="$(gui build_ms)" -v b="$cliwall" -v c="$(gui build_cpu_ms)" -v d="$clicpu" 'BEGIN{printf "%.2f x the command line'"'"'s wall, %.2f x its CPU", a / b, c / d}')"
  for step in undo_build redo_build; do
    row "$step 400 photos, window" "$(gui ${step}_ms)" "$(gui ${step}_cpu_ms)" - \
      "$(awk -v a="$(gui ${step}_ms)" -v r="$reopen" -v d="$decode" 'BEGIN{printf "%.2f x reopening, %.2f x decoding its layers on all cores", 1000 * a / r, 1000 * a / d}')"
  done
  row "open 400-photo project, window" "$(gui open_ms)" "$(gui open_cpu_ms)" - \
    "$(awk -v a="$(gui open_ms)" -v d="$decode" 'BEGIN{printf "%.2f x decoding its layers on all cores", 1000 * a / d}')"
fi

# -- ellipse: per-photo time and memory as the count grows, to a flat picture and to a PSD
COUNTS="${ELLIPSE_COUNTS:-100 4000}" RUNS="${ELLIPSE_RUNS:-1}" bash "$here/ellipse_scale.sh" "$bin" "$folder" |
  sed 's/^/  /'
