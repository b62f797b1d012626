#!/usr/bin/env bash
# Builds two commits in release and checks that they draw the same pictures: "tessello make" for
# each of the seven styles (fixed seed, contour, shadow and background) and from each shipped
# template, and "tessello render" of saved projects, each written as an uncompressed BMP so equal
# files mean equal pixels. The projects written by make are compared as text too. Prints one line
# per output and exits non-zero when any differs.
# Usage: tools/compare_outputs.sh BASE_COMMIT [NEW_COMMIT (default HEAD)] [PHOTO_FOLDER]
#        (PHOTO_FOLDER defaults to /tmp/bench-photos, made by bench/corpus.sh when missing;
#        KEEP=FOLDER keeps every output there for a look)
set -euo pipefail
repo=$(cd "$(dirname "$0")/.." && pwd)
base=$(git -C "$repo" rev-parse --verify "${1:?base commit}^{commit}")
new=$(git -C "$repo" rev-parse --verify "${2:-HEAD}^{commit}")
photos=${3:-/tmp/bench-photos}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

[ -d "$photos" ] || "$repo/bench/corpus.sh" "$photos" >&2
mapfile -t all < <(find "$photos" -maxdepth 1 -type f \( -iname '*.jpg' -o -iname '*.png' \) | sort)
[ ${#all[@]} -gt 0 ] || { echo "no photos in $photos" >&2; exit 1; }
list=()
while [ ${#list[@]} -lt 40 ]; do list+=("${all[@]}"); done
list=("${list[@]:0:40}")

build() {  # commit -> path of its tessello
  local src="$work/src-$1"
  mkdir -p "$src"
  git -C "$repo" archive "$1" | tar -x -C "$src"
  CCACHE_BASEDIR="$src" cmake -S "$src" -B "$src/build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DTESSELLO_TESTS=OFF >/dev/null
  CCACHE_BASEDIR="$src" cmake --build "$src/build" --target tessello >&2
  echo "$src/build/bin/tessello"
}

echo "building $base" >&2
base_bin=$(build "$base")
echo "building $new" >&2
new_bin=$(build "$new")

export QT_QPA_PLATFORM=offscreen
common=(--size 1600x1200 --seed 11 --contour 3:FFFFFF --shadow 6 --background gradient:9:2B4A6F:9FC3E6)
# name | make options
runs=(
  "index|--style index --rows 6 --cols 5 --ofsx 3 --ofsy 2 --centerphoto 1"
  "ellipse|--style ellipse --picw 0.15 --pich 0.15 --sc 60 --picsc 0.8 --ugmax 0.7"
  "way|--style way --rows 4 --cols 8 --x1 20 --w1 60"
  "room|--style room --rows 4 --cols 3 --sc 40 --cx 0.4"
  "sun|--style sun --raycnt 10 --ringcnt 4 --picw 0.06 --pich 0.06 --ug 15"
  "spiral|--style spiral --picw 0.05 --pich 0.06 --drad 0.03 --optimal 0 --isrot 1"
  "haos|--style haos --picw 0.1 --pich 0.1 --dpos 0.05 --dug 30 --avug -20 --mask $repo/data/Masks/Heart.bmp"
)

failed=0
compare() {  # label, base file, new file
  if cmp -s "$2" "$3"; then
    printf "%-22s identical (%s bytes)\n" "$1" "$(stat -c %s "$2")"
  else
    printf "%-22s DIFFERS: %s of %s bytes\n" "$1" "$(cmp -l "$2" "$3" 2>/dev/null | wc -l)" \
      "$(stat -c %s "$2")"
    failed=1
  fi
}

for r in "${runs[@]}"; do
  IFS='|' read -r name opts <<<"$r"
  for side in base new; do
    bin=${side}_bin
    # shellcheck disable=SC2086
    "${!bin}" make $opts "${common[@]}" --photos "${list[@]}" -o "$work/$side-$name.bmp" >/dev/null
    # shellcheck disable=SC2086
    "${!bin}" make $opts "${common[@]}" --photos "${list[@]}" -o "$work/$side-$name.tslo" >/dev/null
  done
  compare "make $name" "$work/base-$name.bmp" "$work/new-$name.bmp"
  compare "make $name (project)" "$work/base-$name.tslo" "$work/new-$name.tslo"
done

# make --template: each side reads the shipped templates' settings.
for blank in "$repo"/data/Collages/*/*.blank; do
  name="template-$(basename "$(dirname "$blank")")-$(basename "$blank" .blank)"
  for side in base new; do
    bin=${side}_bin
    "${!bin}" make --template "$blank" --size 1200x900 --seed 3 --photos "${list[@]}" \
      -o "$work/$side-$name.bmp" >/dev/null
  done
  compare "make $name" "$work/base-$name.bmp" "$work/new-$name.bmp"
done

# render: each side draws the projects the base program saved.
for name in index way haos; do
  for side in base new; do
    bin=${side}_bin
    "${!bin}" render "$work/base-$name.tslo" --seed 5 -o "$work/$side-render-$name.bmp" >/dev/null
  done
  compare "render $name" "$work/base-render-$name.bmp" "$work/new-render-$name.bmp"
done

[ -n "${KEEP:-}" ] && mkdir -p "$KEEP" && cp "$work"/*.bmp "$work"/*.tslo "$KEEP"/
[ $failed -eq 0 ] && echo "all outputs identical" || echo "outputs differ" >&2
exit $failed
