#!/usr/bin/env bash
# Sets up, builds and starts Varnomel.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${BUILD_DIR:-$here/build}"
"$here/scripts/setup.sh" "$build"
if [ -x "$build/bin/varnomel" ]; then
  exec "$build/bin/varnomel"
fi
exec "$build/bin/varnomel-cli" list
