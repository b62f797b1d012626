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

# Hostile texts the program must take as data: a language file whose values are markup (an image
# tag naming a device among them), a settings file, and a chaos template naming its mask.
printf '[MESSAGES]\r\nCAPTION_EMPTY=<img src="/dev/zero">\r\nMSG_SAVE_PROJECT=<a href="file:///etc/passwd">x</a>|<b>y</b>\r\n[MainForm]\r\nMainForm.Caption=<h1>T</h1>\r\nMainForm.OldProjectLabel1.Caption=<img src="/dev/zero" width=99999 height=99999>\r\nMainForm.AddPhotoButton.Hint=<qt><img src="file:///dev/zero"></qt>\r\nMainForm.PhotoList.Items[0]=<table><tr><td>&nbsp;</td></tr></table>\r\n' \
  >"$corpus/language/markup.ini"
printf '[Tessello]\r\nLanguage=0\r\nProjects=2\r\nPrg0="/home/u/a.tslo"\r\nPrg1="C:\\\\old\\\\b.tslo"\r\nWS=2\r\nMaskName="heart.bmp"\r\n' \
  >"$corpus/ini/settings.conf"
printf '[Collage]\r\ntype=6\r\n[6]\r\nmaskname=heart.bmp\r\npicw=0,2\r\npich=0,2\r\nBackgroundImage=/dev/zero\r\nbackgroundIndex=4\r\n' \
  >"$corpus/ini/template-haos.blank"
# Masks: one with no free area and one cut short, as pictures (control byte 0), and as collage
# shapes (the control byte's high bit): those two, a usable disc, a cut PNG and a TGA by name.
convert -size 8x8 xc:white "$tmp/white.bmp" && seed mask-white 0 "$tmp/white.bmp"
convert -size 16x16 xc:black "$tmp/black.bmp" && head -c 100 "$tmp/black.bmp" >"$tmp/cut.bmp" &&
  seed mask-cut 0 "$tmp/cut.bmp"
seed shape-white 128 "$tmp/white.bmp"
seed shape-cut 128 "$tmp/cut.bmp"
convert -size 16x12 xc:white -fill black -draw 'circle 8,6 8,1' -type Palette "$tmp/disc.bmp" &&
  seed shape-disc 128 "$tmp/disc.bmp"
convert -size 16x12 xc:white -fill red -draw 'rectangle 2,2 9,9' "$tmp/red.png" &&
  head -c 80 "$tmp/red.png" >"$tmp/red-cut.png" && seed shape-png-cut 128 "$tmp/red-cut.png"
convert "$tmp/disc.bmp" "$tmp/disc.tga" && seed shape-tga 129 "$tmp/disc.tga"
# Settings files as the editor reads them (the ini target reads every input as one too): numbers,
# escaped texts, and one cut inside a quoted text.
printf '[Tessello]\r\nLanguage=7\r\nProjects=1\r\nPrg0="/home/u/a \\"b\\".tslo"\r\nLastDir="C:\\\\x\\r\\ny"\r\nWS=-1\r\n' \
  >"$corpus/ini/settings-escaped.conf"
printf '[Tessello]\r\nPrg0="/home/u/cut' >"$corpus/ini/settings-cut.conf"
printf '[Collage]\r\ntype=7\r\n[7]\r\nrows=99999\r\ncols=-4\r\npicw=NaN\r\nBackgroundImage=/dev/zero\r\n' \
  >"$corpus/ini/template-index-out-of-range.blank"

# The round trips read their pictures from raw bytes: a few patterns of useful sizes.
for n in 1 7 33; do
  head -c $((2 + n * n * 4)) /dev/urandom >"$corpus/bmp_roundtrip/random-$n"
  head -c $((1 + 2 + n * n * 4 + 40)) /dev/urandom >"$corpus/psd_roundtrip/random-$n"
done
printf '\x07\x10\x10' >"$corpus/psd_roundtrip/three-layers-empty-pixels"
printf '\x20\x08\x00\x00\x00\x00' >"$corpus/bmp_roundtrip/clear"

# project: one project of each style, written by the fuzz target's own seed mode.
TESSELLO_FUZZ_SEEDS="$corpus/project" QT_QPA_PLATFORM=offscreen "$here/build/fuzz/bin/fuzz_project"
# A project cut in half and a template offered as a project: refused whole, then salvaged.
head -c $(($(stat -c%s "$corpus/project/style7.tslo") / 2)) "$corpus/project/style7.tslo" \
  >"$corpus/project/cut-half.tslo"
printf '[Collage]\r\ntype=6\r\n[6]\r\nmaskname=/nonexistent/cut.bmp\r\nw=160\r\nh=120\r\n' \
  >"$corpus/project/template-as-project.blank"
