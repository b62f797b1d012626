#!/usr/bin/env bash
# Installs the Debian packages the build (and, with "test", the tests) need, when missing.
# Usage: tools/deps.sh build|test
set -euo pipefail
kind=${1:-build}
pkgs=(cmake ninja-build g++ pkg-config qt6-base-dev libjpeg62-turbo-dev libpng-dev libgif-dev
      libtiff-dev libopenjp2-7-dev zlib1g-dev qt6-image-formats-plugins fonts-liberation)
if [ "$kind" = test ]; then
  pkgs+=(libgtest-dev libgmock-dev libbenchmark-dev xvfb xauth)
fi
missing=()
for p in "${pkgs[@]}"; do
  st=$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)
  [ "$st" = "install ok installed" ] || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
echo "Installing: ${missing[*]}" >&2
if [ "$(id -u)" -ne 0 ]; then
  if command -v sudo >/dev/null; then SUDO=sudo; else
    echo "Please install as root: apt-get install ${missing[*]}" >&2; exit 1; fi
else SUDO=; fi
$SUDO apt-get update -qq
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
