#!/usr/bin/env bash
# Builds the Debian package: a release build installed under /usr, packed by CPack with the
# runtime dependencies dpkg-shlibdeps finds in the program. The package lands in build/deb/.
# Install it with: apt-get install ./build/deb/tessello_*.deb
# Usage: tools/package_deb.sh
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
"$here/tools/deps.sh" build
command -v dpkg-shlibdeps >/dev/null && command -v fakeroot >/dev/null || {
  echo "dpkg-dev and fakeroot are needed: tools/deps.sh test" >&2; exit 1; }
export CCACHE_BASEDIR="$here" CCACHE_NOHASHDIR=1
build="$here/build/deb"
cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTESSELLO_TESTS=OFF \
  -DCMAKE_INSTALL_PREFIX=/usr >/dev/null
cmake --build "$build" --target tessello tessello_desktop_files >&2
(cd "$build" && cpack -G DEB -B "$build" >&2)
ls "$build"/tessello_*.deb
