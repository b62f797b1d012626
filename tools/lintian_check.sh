#!/usr/bin/env bash
# Debian's package checker on our package: any error or warning fails. Info tags are listed, not
# failed on. A tag that does not apply to a package made outside Debian is overridden, with the
# reason, in desktop/debian/lintian-overrides.
# Usage: tools/lintian_check.sh PACKAGE.deb
set -euo pipefail
deb=$1
out=$(lintian --fail-on error,warning --display-info --allow-root "$deb" 2>&1) || {
  echo "lintian on $deb:" >&2
  echo "$out" >&2
  exit 1
}
[ -z "$out" ] || echo "$out" >&2
echo "lintian: no error or warning in $(basename "$deb")"
