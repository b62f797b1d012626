# Sourced by the whole-command benchmarks: fills the array `photos` with COUNT photos of FOLDER
# (its JPEG and PNG files in name order, repeated as often as needed).
# Usage: . bench/photo_list.sh; pick_photos FOLDER COUNT
pick_photos() {
  local folder=$1 count=$2
  local all
  mapfile -t all < <(find "$folder" -maxdepth 1 -type f \( -iname '*.jpg' -o -iname '*.jpeg' -o -iname '*.png' \) | sort)
  [ ${#all[@]} -gt 0 ] || { echo "no photos in $folder" >&2; exit 1; }
  photos=()
  while [ ${#photos[@]} -lt "$count" ]; do photos+=("${all[@]}"); done
  photos=("${photos[@]:0:$count}")
}
