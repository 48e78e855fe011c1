#!/usr/bin/env bash
# Takes the README's picture of the Windows build: windows-main.png, the main window of
# varnomel.exe from the portable zip, under Wine on Xvfb (Qt's real Windows platform, the host's
# fonts through Wine), the shipped catalogue, the length page open and 1 typed into the metre
# field, as main-skin1.png shows the Linux build.
# Usage: docs/screenshots/take-windows.sh [BUILD_DIR [OUT_DIR]]   (BUILD_DIR of scripts/windows.sh,
#        default build-windows; its dist/ must hold the zip)
# Needs: Wine, Xvfb, xdotool, ImageMagick, python3.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
build="${1:-$here/build-windows}"
out="${2:-$here/docs/screenshots}"
version="$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")"
zip="$build/dist/varnomel-$version-windows-x64.zip"
[ -f "$zip" ] || { echo "take-windows.sh: no $zip (scripts/windows.sh makes it)" >&2; exit 1; }
mkdir -p "$out"
work="$(mktemp -d)"
xvfb_pid=""
pid=""
cleanup() {
  [ -n "$pid" ] && kill "$pid" 2>/dev/null || true
  WINEPREFIX="$work/wineprefix" wineserver -k 2>/dev/null || true
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

# A Wine prefix of its own, and the zip unpacked as a user would.
export WINEPREFIX="$work/wineprefix" WINEARCH=win64 WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="
python3 -c 'import sys, zipfile; zipfile.ZipFile(sys.argv[1]).extractall(sys.argv[2])' "$zip" "$work"
wineboot -i >/dev/null 2>&1 || true

. "$here/scripts/xvfb.sh"
start_xvfb 1046x593
xsetroot -solid '#3a3f47' 2>/dev/null || true

wine "$work/varnomel-$version-windows-x64/varnomel.exe" >/dev/null 2>&1 &
pid=$!
window="$(timeout 120 xdotool search --sync --onlyvisible --name '^Varnomel v' | head -1)"
# The remembered page, 长度, is shown with the focus in its first field, 米.
sleep 2
xdotool windowactivate --sync "$window" 2>/dev/null || true
xdotool type --delay 100 "1"
sleep 2
eval "$(xdotool getwindowgeometry --shell "$window")"
import -window root -crop "${WIDTH}x${HEIGHT}+${X}+${Y}" +repage "$out/windows-main.png"
echo "wrote $out/windows-main.png"
