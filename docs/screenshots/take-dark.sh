#!/usr/bin/env bash
# Renders every window of the program under a dark application palette, as a dark desktop theme
# gives it, at scale factor 2, from the shipped catalogue (Qt's offscreen platform, no display):
# main-skin1 and main-noskin with 1 typed into 米, options, unitmanager (长度), calculator and
# about, each as NAME-dark-x2.png.
# Usage: docs/screenshots/take-dark.sh [BUILD_DIR [OUT_DIR]]   (SCALE=1.5 for another factor)
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
build="${1:-$here/build}"
out="${2:-$here/docs/screenshots}"
export XDG_RUNTIME_DIR="$(mktemp -d)"
trap 'rm -rf "$XDG_RUNTIME_DIR"' EXIT
QT_QPA_PLATFORM=offscreen QT_SCALE_FACTOR="${SCALE:-2}" "$build/tests/gui/render_windows" "$out"
