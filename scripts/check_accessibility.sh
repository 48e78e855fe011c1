#!/usr/bin/env bash
# Runs the program under Xvfb with the accessibility bus (AT-SPI) and lists every control that
# takes the keyboard focus but has no accessible name, in the main window and in each window
# opened from its menus by keyboard. Exit status 1 when there is one.
# Usage: scripts/check_accessibility.sh [BUILD_DIR]
# Needs: Xvfb, xdotool, dbus (dbus-run-session), at-spi2-core, python3-pyatspi.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${1:-$here/build}"
work="$(mktemp -d)"
xvfb_pid=""
cleanup() {
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

. "$here/scripts/xvfb.sh"
start_xvfb
export XDG_RUNTIME_DIR="$work/runtime"; mkdir -m 700 -p "$XDG_RUNTIME_DIR"

# The program beside a copy of the shipped catalogue, the first page remembered.
cp "$build/bin/varnomel" "$work/varnomel"
cp "$here/data/config.dat" "$work/config.dat"

# On the X display, whatever platform the caller (ctest) sets for the other tests.
export QT_QPA_PLATFORM=xcb
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 QT_ACCESSIBILITY=1 NO_AT_BRIDGE=0
dbus-run-session -- bash -c '
  /usr/libexec/at-spi-bus-launcher --launch-immediately >/dev/null 2>&1 &
  launcher=$!
  sleep 1
  "$1/varnomel" >/dev/null 2>&1 &
  program=$!
  status=0
  /usr/bin/python3 "$2" || status=$?
  kill "$program" "$launcher" 2>/dev/null || true
  wait "$program" 2>/dev/null || true
  exit "$status"
' check "$work" "$here/scripts/check_accessibility.py"
