#!/usr/bin/env bash
# Sets up, builds and runs every test: a bounded fuzzing run of the evaluator, then CTest.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${BUILD_DIR:-$here/build}"
"$here/scripts/setup.sh" "$build"
if [ -x "$here/scripts/fuzz.sh" ]; then
  "$here/scripts/fuzz.sh"
fi
export QT_QPA_PLATFORM=offscreen
ctest --test-dir "$build" --output-on-failure -j "$(nproc)" --timeout 600
