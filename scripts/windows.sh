#!/usr/bin/env bash
# Cross-builds core, varnomel-cli.exe and the tests that need no Qt for 64-bit Windows with
# Debian's MinGW-w64, and runs every test under Wine in a fresh Wine prefix inside the build
# folder. Exits non-zero when a test fails; CTest's summary line is the last line printed.
# varnomel-cli.exe and a copy of data/config.dat end up side by side in BUILD_DIR/bin/.
#
# Usage: scripts/windows.sh [BUILD_DIR]      (default: build-windows)
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${1:-$here/build-windows}"
mkdir -p "$build"
build="$(cd "$build" && pwd)"

"$here/scripts/install-missing.sh" g++-mingw-w64-x86-64-posix wine wine64 googletest cmake \
  ninja-build python3

# A fresh prefix each run, so that nothing of an earlier run (or of the user's own Wine) counts.
export WINEPREFIX="$build/wineprefix" WINEARCH=win64 WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="  # no Mono or Gecko installer prompts
rm -rf "$WINEPREFIX"
wineboot -i >/dev/null 2>&1 || true
wineserver -w || true

cmake -S "$here" -B "$build" -G Ninja \
  -DCMAKE_TOOLCHAIN_FILE="$here/cmake/mingw-w64-x86_64.cmake" \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DVARNOMEL_BUILD_GUI=OFF -DVARNOMEL_BUILD_NET=OFF -DVARNOMEL_BUILD_BENCH=OFF \
  -DVARNOMEL_GTEST_SOURCE=/usr/src/googletest
cmake --build "$build" -j "$(nproc)"
for f in varnomel-cli.exe config.dat; do
  [ -f "$build/bin/$f" ] || { echo "windows.sh: $build/bin/$f is missing" >&2; exit 1; }
done

# Not run under Wine, each for its reason:
#  - cli.calc_*: their CMake script starts the program directly, which Linux cannot do with an
#    .exe; cli_tests' CalcReadsWordsOrLinesEndingEitherWay runs the same commands under Wine.
#  - the evaluator's two results of sin and cos at the rounded value of pi: they pin glibc's last
#    digits of those functions, which MinGW-w64's own functions do not give.
excluded='^cli\.calc_|/Cos90ShowsTheShortPi|/SinOfShortPi'
echo "Not run under Wine (see scripts/windows.sh): $excluded"
log="$build/ctest-windows.log"
status=0
# Under load Wine now and then fails to start a test program at all (it ends at once, printing
# nothing); such a test gets one more run. A test that fails for a reason of its own fails twice.
ctest --test-dir "$build" -j "$(nproc)" --timeout 600 --output-on-failure --no-label-summary \
  --repeat until-pass:2 -E "$excluded" 2>&1 | tee "$log" || status=$?
wineserver -k || true
summary="$(grep -E '^[0-9]+% tests passed' "$log" | tail -1 || true)"
[ -n "$summary" ] || { echo "windows.sh: CTest gave no summary" >&2; exit 1; }
echo "$summary"
exit "$status"
