#!/usr/bin/env bash
# Writes the seed corpora of the fuzz targets under fuzz/corpus: a small picture in every format
# the reader takes (made by the same tools the tests use), INI and language texts from the test
# data and the shipped language file, projects of each style written by the program itself, and
# a few pictures for the writers' round trips. Run once; the seeds are kept in the repository.
# Usage: fuzz/make_seeds.sh   (after tools/fuzz.sh has built the targets)
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
corpus="$here/fuzz/corpus"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
mkdir -p "$corpus"/{picture,ini,language,project,bmp_roundtrip,psd_roundtrip}

# picture: the first byte is the control byte of picture_fuzzer.cpp (the name's format in its
# low three bits, the decode options above them), the rest the file.
convert -size 12x8 gradient:'#ff8000-#0040ff' -alpha set -channel A -evaluate set 75% \
  "$tmp/src.png"
seed() {  # seed NAME CONTROL FILE
  { printf "\\x$(printf %02x "$2")"; cat "$3"; } >"$corpus/picture/$1"
}
for f in jpg png gif tif bmp psd jp2 ppm xpm webp; do
  convert "$tmp/src.png" "$tmp/s.$f"
  seed "$f" 0 "$tmp/s.$f"
done
convert "$tmp/src.png" -quality 80 "$tmp/small.jpg" && seed jpg-hinted 8 "$tmp/small.jpg"
convert "$tmp/src.png" -compress RLE "$tmp/s.tga" && seed tga 1 "$tmp/s.tga"
convert "$tmp/src.png" "$tmp/s.wbmp" && seed wbmp 2 "$tmp/s.wbmp"
convert "$tmp/src.png" "$tmp/s.xbm" && seed xbm 3 "$tmp/s.xbm"
convert "$tmp/src.png" "$tmp/s.pcx" && seed pcx 4 "$tmp/s.pcx"
convert "$tmp/src.png" "$tmp/s.dcx" && seed dcx 0 "$tmp/s.dcx"
convert "$tmp/src.png" "$tmp/s.ico" && seed ico 5 "$tmp/s.ico"
convert "$tmp/src.png" -compress None "$tmp/s-rgb.tif" && seed tif-as-raw 7 "$tmp/s-rgb.tif"
convert "$tmp/src.png" -define jp2:format=j2k "$tmp/s.j2k" && seed j2k 0 "$tmp/s.j2k"
heif-enc -q 50 -o "$tmp/s.heic" "$tmp/src.png" >/dev/null && seed heic 0 "$tmp/s.heic"
avifenc -s 10 "$tmp/src.png" "$tmp/s.avif" >/dev/null && seed avif 16 "$tmp/s.avif"
cjxl "$tmp/src.png" "$tmp/s.jxl" >/dev/null 2>&1 && seed jxl 0 "$tmp/s.jxl"

# ini and language: the test data's settings files and a part of the shipped language file.
cp "$here"/tests/data/collage_settings/*.ini "$corpus/ini/"
head -c 6000 "$here/data/English.ini" >"$corpus/language/english-start.ini"
tail -c 6000 "$here/data/English.ini" >"$corpus/language/english-end.ini"
printf '[MainWindow]\r\nTMainForm.Caption=Коллаж\r\nTMainForm.Button1.Caption=Да|Нет\r\n' \
  >"$corpus/language/cyrillic.ini"
printf '[Collage]\r\ntype=7\r\n[7]\r\nw=320\r\nh=240\r\npicw=0,25\r\n' | iconv -t CP1251 \
  >"$corpus/ini/cp1251-comma.ini"

# The round trips read their pictures from raw bytes: a few patterns of useful sizes.
for n in 1 7 33; do
  head -c $((2 + n * n * 4)) /dev/urandom >"$corpus/bmp_roundtrip/random-$n"
  head -c $((1 + 2 + n * n * 4 + 40)) /dev/urandom >"$corpus/psd_roundtrip/random-$n"
done
printf '\x07\x10\x10' >"$corpus/psd_roundtrip/three-layers-empty-pixels"
printf '\x20\x08\x00\x00\x00\x00' >"$corpus/bmp_roundtrip/clear"

# project: one project of each style, written by the fuzz target's own seed mode.
TESSELLO_FUZZ_SEEDS="$corpus/project" QT_QPA_PLATFORM=offscreen "$here/build/fuzz/bin/fuzz_project"
