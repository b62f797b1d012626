#!/usr/bin/env bash
# Installs the build into a temporary DESTDIR under the prefix /usr and checks the installation:
# the layout, the desktop files by the desktop's own validators, and the installed program run
# from there, finding its shipped content in share/tessello.
# Usage: install_test.sh BUILD_FOLDER
set -euo pipefail
build=$1
stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

DESTDIR="$stage/root" cmake --install "$build" --prefix /usr >"$stage/install.log" 2>&1 ||
  { cat "$stage/install.log" >&2; fail "cmake --install"; }
usr="$stage/root/usr"
share="$usr/share"

# The layout.
[ -x "$usr/bin/tessello" ] || fail "no bin/tessello"
for f in preset.dat doc.ico tessello.svg doc.svg Masks/Heart.bmp Collages/blank.bmp \
    Collages/Haos/1.blank Textures/wood.png Help/guide.css Help/ru/index.html Help/en/index.html \
    Help/images/haos.jpg; do
  [ -f "$share/tessello/$f" ] || fail "no share/tessello/$f"
done
for n in 16 22 24 32 48 64 128 256; do
  [ -f "$share/icons/hicolor/${n}x$n/apps/tessello.png" ] || fail "no ${n}px application icon"
  [ -f "$share/icons/hicolor/${n}x$n/mimetypes/application-x-tessello-project.png" ] ||
    fail "no ${n}px document icon"
done
cmp "$share/tessello/tessello.svg" "$share/icons/hicolor/scalable/apps/tessello.svg" ||
  fail "scalable application icon"
cmp "$share/tessello/doc.svg" \
  "$share/icons/hicolor/scalable/mimetypes/application-x-tessello-project.svg" ||
  fail "scalable document icon"
# Nothing of the build folder's own: no tests, no helper tools.
extra=$(cd "$usr" && find . -type f ! -path './share/*' ! -path './bin/tessello')
[ -z "$extra" ] || fail "unexpected files: $extra"

# The desktop entry starts the program where it will be installed.
entry="$share/applications/tessello.desktop"
out=$(desktop-file-validate "$entry" 2>&1) || fail "desktop-file-validate: $out"
[ -z "$out" ] || fail "desktop-file-validate: $out"
grep -qx 'Exec=/usr/bin/tessello %f' "$entry" || fail "Exec line: $(grep Exec "$entry")"

# The MIME package compiles, with its magic rule.
cp -r "$share/mime" "$stage/mime"
out=$(update-mime-database "$stage/mime" 2>&1) || fail "update-mime-database: $out"
grep -q 'application/x-tessello-project:\*\.tslo' "$stage/mime/globs2" || fail "no glob"
grep -aq '\[Collage\]' "$stage/mime/magic" || fail "no magic rule"

out=$(appstreamcli validate --no-net "$share/metainfo/org.example.tessello.metainfo.xml" 2>&1) ||
  fail "appstreamcli: $out"

# The installed program runs, and finds the shipped mask of a template by its bare name (a mask
# it cannot load would only be warned about).
help=$("$usr/bin/tessello" --help) || fail "tessello --help"
grep -q '^Usage: tessello' <<<"$help" || fail "tessello --help: $help"
"$usr/bin/tessello" make --template "$share/tessello/Collages/Haos/1.blank" \
  --photos "$share/tessello/Textures" --size 160x120 -o "$stage/haos.png" 2>"$stage/make.err" ||
  fail "tessello make with a shipped template: $(cat "$stage/make.err")"
[ ! -s "$stage/make.err" ] || fail "tessello make: $(cat "$stage/make.err")"
[ -s "$stage/haos.png" ] || fail "no picture made"
echo "installation under DESTDIR: all checks passed"
