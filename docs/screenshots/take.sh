#!/usr/bin/env bash
# Takes the README pictures of the main window, one per skin, under Xvfb: the shipped catalogue
# with the length page open and 1 typed into the metre field.
# Usage: docs/screenshots/take.sh [BUILD_DIR]     Needs: Xvfb, xdotool, ImageMagick, python3.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
build="${1:-$here/build}"
out="$here/docs/screenshots"
work="$(mktemp -d)"
xvfb_pid=""
cleanup() {
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

display=":$((90 + RANDOM % 100))"
Xvfb "$display" -screen 0 1046x593x24 -nolisten tcp >/dev/null 2>&1 &
xvfb_pid=$!
export DISPLAY="$display"
for _ in $(seq 50); do xdotool getmouselocation >/dev/null 2>&1 && break; sleep 0.1; done
export XDG_RUNTIME_DIR="$work/runtime"; mkdir -m 700 -p "$XDG_RUNTIME_DIR"
# A neutral desktop behind the rounded corners.
xsetroot -solid '#3a3f47' 2>/dev/null || true

for skin in 1 2 3; do
  cp "$build/bin/varnomel" "$work/varnomel"
  python3 - "$here/data/config.dat" "$work/config.dat" "$skin" <<'PY'
import sys
src, dst, skin = sys.argv[1:]
text = open(src, encoding="gbk", newline="").read()
lines = [("界面风格=" + skin) if l.startswith("界面风格=") else
         ("记住最后类别=1" if l.startswith("记住最后类别=") else
          ("最后的类别=0" if l.startswith("最后的类别=") else l))
         for l in text.split("\r\n")]
open(dst, "w", encoding="gbk", newline="").write("\r\n".join(lines))
PY
  "$work/varnomel" >/dev/null 2>&1 &
  pid=$!
  wid="$(xdotool search --sync --onlyvisible --pid "$pid" --name Varnomel | head -1)"
  sleep 0.5
  # The metre field: page at (24, 56) in the window, first field at (16, 20) in the page.
  xdotool mousemove 140 134 click 1
  sleep 0.2
  xdotool type --delay 60 "1"
  xdotool mousemove 600 90
  sleep 0.5
  import -window root -crop 966x513+40+40 +repage "$out/main-skin$skin.png"
  kill "$pid"; wait "$pid" 2>/dev/null || true
  echo "wrote $out/main-skin$skin.png (window $wid)"
done
