#!/usr/bin/env bash
# Installs the Debian packages Varnomel needs (only those missing), then configures and builds.
# Usage: scripts/setup.sh [BUILD_DIR]      (default: build)
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${1:-$here/build}"

packages=(
  g++ cmake ninja-build pkg-config
  qt6-base-dev qt6-base-dev-tools qt6-translations-l10n libgl-dev
  qt6-l10n-tools qt6-tools-dev  # lupdate and lrelease, Qt6LinguistTools
  libcurl4-openssl-dev libexpat1-dev libgtest-dev libbenchmark-dev
  python3 units unicode-data fonts-noto-cjk fonts-dejavu-core
  clang libclang-rt-14-dev
  xvfb xauth
  dpkg-dev lintian desktop-file-utils appstream man-db
  xdotool dbus at-spi2-core python3-pyatspi
  libxcb-damage0-dev  # bench/startup.sh: the first-paint watcher
  python3-pil         # assets/make_assets.py, to draw the pictures again
)
"$here/scripts/install-missing.sh" "${packages[@]}"

cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build "$build" -j "$(nproc)"
