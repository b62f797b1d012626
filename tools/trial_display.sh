#!/usr/bin/env bash
# Starts a virtual screen with a window manager for trying the editor by hand:
#   tools/trial_display.sh start N   Xvfb on :N (1600x1000) with openbox; prints the DISPLAY
#   tools/trial_display.sh stop N    stops the two processes this script started on :N
#   tools/trial_display.sh shot N F  saves the whole screen of :N as the picture F (e.g. a PNG)
# Then e.g. DISPLAY=:N ./run, drive it with xdotool, and look at the screenshots.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
cmd=${1:-}
n=${2:-}
[[ "$n" =~ ^[0-9]+$ ]] || { echo "usage: $0 start|stop|shot N [FILE]" >&2; exit 2; }
state="${TMPDIR:-/tmp}/tessello-trial-$n"
case "$cmd" in
  start)
    "$here/deps.sh" trial
    mkdir -p "$state"
    Xvfb ":$n" -screen 0 1600x1000x24 -nolisten tcp >"$state/xvfb.log" 2>&1 &
    echo $! >"$state/xvfb.pid"
    for _ in $(seq 50); do xdpyinfo -display ":$n" >/dev/null 2>&1 && break; sleep 0.1; done
    DISPLAY=":$n" openbox >"$state/openbox.log" 2>&1 &
    echo $! >"$state/openbox.pid"
    echo "DISPLAY=:$n"
    ;;
  stop)
    for p in openbox xvfb; do
      [ -f "$state/$p.pid" ] && kill "$(cat "$state/$p.pid")" 2>/dev/null || true
      rm -f "$state/$p.pid"
    done
    ;;
  shot)
    import -display ":$n" -window root "${3:?a file to save the screen to}"
    ;;
  *)
    echo "usage: $0 start|stop|shot N [FILE]" >&2
    exit 2
    ;;
esac
