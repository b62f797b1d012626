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

# What Debian wants beside the program: its manual page, copyright and changelog, the guide in
# the documentation folder, and the shell completions.
for f in man/man1/tessello.1.gz doc/tessello/copyright doc/tessello/changelog.Debian.gz \
    doc/tessello/guide/en/index.html bash-completion/completions/tessello \
    zsh/vendor-completions/_tessello; do
  [ -f "$share/$f" ] || fail "no share/$f"
done
out=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$share/man/man1/tessello.1.gz" 2>&1 >/dev/null) ||
  fail "man: $out"
[ -z "$out" ] || fail "man: $out"

# The desktop entry starts the program where it will be installed, and speaks English with a
# translation for every language shipped (Russian is built in).
entry="$share/applications/tessello.desktop"
out=$(desktop-file-validate "$entry" 2>&1) || fail "desktop-file-validate: $out"
[ -z "$out" ] || fail "desktop-file-validate: $out"
grep -qx 'Exec=/usr/bin/tessello %F' "$entry" || fail "Exec line: $(grep Exec "$entry")"
# Offered for projects and for the pictures it reads, so a file manager has "Open with Tessello".
grep -qx 'MimeType=application/x-tessello-project;image/jpeg;.*image/heif;.*' "$entry" ||
  fail "MimeType line: $(grep MimeType "$entry")"
for line in 'Name=Tessello' 'GenericName=Photo Collage Editor' 'Name\[ru\]=.*' \
    'GenericName\[ru\]=.*' 'Comment=.*' 'Comment\[ru\]=.*' 'Keywords=.*collage;.*' \
    'Keywords\[ru\]=.*'; do
  grep -qx "$line" "$entry" || fail "desktop entry has no $line"
done
for lang in "$share"/tessello/*.ini; do
  code=$(basename "$lang" .ini)
  case $code in English|Custom) continue ;; French) code=fr ;; German) code=de ;;
    Italian) code=it ;; Polish) code=pl ;; Spanish) code=es ;; Russian) code=ru ;; esac
  grep -q "^Name\[$code\]=" "$entry" || fail "no Name[$code] for $(basename "$lang")"
done
grep -q '<comment>Tessello project</comment>' "$share/mime/packages/tessello.xml" ||
  fail "no English file type description"
grep -q '<comment xml:lang="ru">' "$share/mime/packages/tessello.xml" ||
  fail "no Russian file type description"

# The MIME package compiles, with its magic rule.
cp -r "$share/mime" "$stage/mime"
out=$(update-mime-database "$stage/mime" 2>&1) || fail "update-mime-database: $out"
grep -q 'application/x-tessello-project:\*\.tslo' "$stage/mime/globs2" || fail "no glob"
grep -aq '\[Collage\]' "$stage/mime/magic" || fail "no magic rule"

out=$(appstreamcli validate --no-net "$share/metainfo/org.example.tessello.metainfo.xml" 2>&1) ||
  fail "appstreamcli: $out"
grep -q '<summary xml:lang="ru">' "$share/metainfo/org.example.tessello.metainfo.xml" ||
  fail "no Russian AppStream summary"

# The installed program runs, and finds the shipped mask of a template by its bare name (a mask
# it cannot load would only be warned about).
help=$("$usr/bin/tessello" --help) || fail "tessello --help"
grep -q '^Usage: tessello' <<<"$help" || fail "tessello --help: $help"
"$usr/bin/tessello" make --template "$share/tessello/Collages/Haos/1.blank" \
  --photos "$share/tessello/Textures" --size 160x120 -o "$stage/haos.png" 2>"$stage/make.err" ||
  fail "tessello make with a shipped template: $(cat "$stage/make.err")"
# (The chaos layout of that template has fewer places than there are textures, and says so.)
warned=$(grep -v 'photos were left out' "$stage/make.err" || true)
[ -z "$warned" ] || fail "tessello make: $warned"
[ -s "$stage/haos.png" ] || fail "no picture made"
# Started from a system-wide installation (its share/ among the desktop's data folders), the
# editor writes nothing: not into the installation, not into the user's home.
home="$stage/home"
mkdir -p "$home"
sums=$(cd "$share" && find applications mime icons metainfo -type f -exec md5sum {} + | sort)
editor() {
  env HOME="$home" XDG_DATA_HOME="$home/.local/share" XDG_CONFIG_HOME="$home/.config" \
    TESSELLO_SHOT="$stage/shot.png:100" "$@" "$usr/bin/tessello" >"$stage/editor.log" 2>&1 ||
    fail "the editor did not start: $(cat "$stage/editor.log")"
}
editor XDG_DATA_DIRS="$share:/usr/share"
[ "$(cd "$share" && find applications mime icons metainfo -type f -exec md5sum {} + | sort)" = \
  "$sums" ] || fail "the editor changed the installation's desktop files"
left=$(find "$home/.local/share" -name '*tessello*' 2>/dev/null || true)
[ -z "$left" ] || fail "an installed editor wrote into the home folder: $left"

# Run from anywhere else (a build, a home folder), it registers the file type for the user, and
# --unregister takes back exactly that.
editor XDG_DATA_DIRS=/usr/share
[ -f "$home/.local/share/applications/tessello.desktop" ] || fail "no user registration"
out=$(HOME="$home" XDG_DATA_HOME="$home/.local/share" LANG=C "$usr/bin/tessello" --unregister) ||
  fail "--unregister: $out"
grep -q "applications/tessello.desktop" <<<"$out" || fail "--unregister said: $out"
left=$(find "$home/.local/share" -name '*tessello*' 2>/dev/null || true)
[ -z "$left" ] || fail "--unregister left: $left"
echo "installation under DESTDIR: all checks passed"
