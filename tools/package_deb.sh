#!/usr/bin/env bash
# Builds the Debian package from the release build ./run uses (build/release, or
# TESSELLO_RELEASE_BUILD): only what is out of date there is compiled, then CPack packs it with
# the runtime dependencies dpkg-shlibdeps finds in the program. A release build is hardened with
# dpkg-buildflags (CMakeLists.txt). Prints the package's path; it lands in BUILD/deb/.
# Install it with: apt-get install ./build/release/deb/tessello_*.deb
# Usage: tools/package_deb.sh
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
"$here/tools/deps.sh" build
command -v dpkg-shlibdeps >/dev/null && command -v fakeroot >/dev/null || {
  echo "dpkg-dev and fakeroot are needed: tools/deps.sh test" >&2; exit 1; }
export CCACHE_BASEDIR="$here" CCACHE_NOHASHDIR=1
build="${TESSELLO_RELEASE_BUILD:-$here/build/release}"
# The very configuration of ./run, so the two share one build (the prefix changes no object).
cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTESSELLO_TESTS=OFF \
  -DCMAKE_INSTALL_PREFIX=/usr >/dev/null
cmake --build "$build" >&2
rm -f "$build"/deb/tessello_*.deb
(cd "$build" && cpack -G DEB -B "$build/deb" >&2)
ls "$build"/deb/tessello_*.deb
