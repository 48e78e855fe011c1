#!/usr/bin/env bash
# Sets up, builds and runs every test (CTest), then the bounded fuzzing run of the evaluator.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${BUILD_DIR:-$here/build}"
"$here/scripts/setup.sh" "$build"
export QT_QPA_PLATFORM=offscreen
ctest --test-dir "$build" --output-on-failure -j "$(nproc)" --timeout 600
if [ -x "$here/scripts/fuzz.sh" ]; then
  "$here/scripts/fuzz.sh"
fi
