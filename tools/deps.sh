#!/usr/bin/env bash
# Installs the Debian packages the build (and, with "test", the tests) need, when missing.
# Usage: tools/deps.sh build|test|fuzz|trial
set -euo pipefail
kind=${1:-build}
pkgs=(cmake ninja-build g++ pkg-config qt6-base-dev libjpeg62-turbo-dev libpng-dev libgif-dev
      libtiff-dev libopenjp2-7-dev zlib1g-dev libheif-dev libraw-dev libjxl-dev liblcms2-dev
      libzstd-dev qt6-image-formats-plugins fonts-liberation ccache qt6-translations-l10n
      libdlib-dev)
if [ "$kind" = test ]; then
  # imagemagick and nodejs/npm: independent readers that check the files we write.
  pkgs+=(clang-format libgtest-dev libgmock-dev libbenchmark-dev xvfb xauth imagemagick nodejs npm)
  # poppler-utils: pdfinfo and pdftocairo read the PDF files we write and print.
  pkgs+=(poppler-utils)
  # The desktop files' validators and tools (desktop entry, MIME package, AppStream, the
  # desktop's own file-type query and URL handler) and what builds and checks the Debian package.
  pkgs+=(desktop-file-utils appstream shared-mime-info xdg-utils libfile-mimeinfo-perl dpkg-dev
         fakeroot)
  # Debian's package checker, which ./test runs on the package built from the release build, and
  # the shell's completion framework our completion script is written for.
  pkgs+=(lintian bash-completion)
  # The codec libraries' own tools make the HEIF, AVIF and JPEG XL fixtures and decode them for
  # comparison; transicc converts colours for the colour-management checks; libraw-bin decodes RAW.
  pkgs+=(libheif-examples libavif-bin libjxl-tools liblcms2-utils libraw-bin)
fi
if [ "$kind" = trial ]; then
  # Trying the editor by hand on a virtual screen (tools/trial_display.sh): a window manager so
  # windows take focus and close as on a desktop, real input, and screenshots.
  pkgs+=(xvfb xauth x11-utils openbox xdotool imagemagick)
fi
if [ "$kind" = test ] || [ "$kind" = fuzz ]; then
  # The fuzz targets (tools/fuzz.sh, run briefly by ./test): clang and its libFuzzer runtime.
  pkgs+=(clang-14 libclang-rt-14-dev)
fi
# A package counts as present when dpkg has it, or for these, when its command is on the path
# (a Node.js from another source brings its own npm).
declare -A command_of=([nodejs]=node [npm]=npm)
missing=()
for p in "${pkgs[@]}"; do
  st=$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)
  [ "$st" = "install ok installed" ] && continue
  [ -n "${command_of[$p]:-}" ] && command -v "${command_of[$p]}" >/dev/null && continue
  missing+=("$p")
done
here=$(cd "$(dirname "$0")" && pwd)
# The PSD checker's reader, pinned by its lock file, from the npm registry.
psdcheck_modules() {
  [ "$kind" = test ] || return 0
  [ -d "$here/psdcheck/node_modules/ag-psd" ] && return 0
  echo "Installing the PSD checker's packages (npm ci)" >&2
  npm ci --prefix "$here/psdcheck" --no-audit --no-fund --loglevel=error >&2
}
if [ ${#missing[@]} -eq 0 ]; then
  psdcheck_modules
  exit 0
fi
echo "Installing: ${missing[*]}" >&2
if [ "$(id -u)" -ne 0 ]; then
  if command -v sudo >/dev/null; then SUDO=sudo; else
    echo "Please install as root: apt-get install ${missing[*]}" >&2; exit 1; fi
else SUDO=; fi
$SUDO apt-get update -qq
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
psdcheck_modules
