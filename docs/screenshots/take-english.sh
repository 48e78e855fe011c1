#!/usr/bin/env bash
# Takes the README's pictures of the English windows under Xvfb, from the shipped catalogue with
# LANGUAGE=en, as a user with an English desktop starts the program:
# - main-english.png: the main window in skin 1, the length page open and 1 typed into the
#   metre field;
# - unitmanager-english.png: the unit manager showing Length (opened through Settings → Unit
#   Manager).
# Usage: docs/screenshots/take-english.sh [BUILD_DIR [OUT_DIR]]
# Needs: Xvfb, xdotool, ImageMagick, python3.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
build="${1:-$here/build}"
out="${2:-$here/docs/screenshots}"
mkdir -p "$out"
work="$(mktemp -d)"
xvfb_pid=""
pid=""
cleanup() {
  [ -n "$pid" ] && kill "$pid" 2>/dev/null || true
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

. "$here/scripts/xvfb.sh"
start_xvfb 1046x593
export XDG_RUNTIME_DIR="$work/runtime"; mkdir -m 700 -p "$XDG_RUNTIME_DIR"
xsetroot -solid '#3a3f47' 2>/dev/null || true
export LANGUAGE=en

readonly origin=50
click() { xdotool mousemove $((origin + $1)) $((origin + $2)) click 1; }

cp "$build/bin/varnomel" "$work/varnomel"
cp "$here/data/config.dat" "$work/config.dat"
"$work/varnomel" >/dev/null 2>&1 &
pid=$!
timeout 20 xdotool search --sync --onlyvisible --pid "$pid" --name Varnomel >/dev/null
sleep 0.5
# The metre field: page at (24, 56) in the window, first field at (16, 20) in the page.
click 90 84
sleep 0.2
xdotool type --delay 60 "1"
xdotool mousemove 600 90
sleep 0.5
import -window root -crop 966x513+40+40 +repage "$out/main-english.png"
echo "wrote $out/main-english.png"

# Settings, then its second item, Unit Manager.
click 53 36
sleep 0.4
click 110 92
timeout 20 xdotool search --sync --onlyvisible --name '^Unit.Manager$' >/dev/null
sleep 0.5
click 380 204  # the category button Length
sleep 0.5
import -window root -crop 667x465+$origin+$origin +repage "$out/unitmanager-english.png"
echo "wrote $out/unitmanager-english.png"
