#!/usr/bin/env bash
# The Windows build, made and tested here: cross-builds everything for 64-bit Windows with
# Debian's MinGW-w64 against the Qt and libcurl that scripts/windows-deps.sh builds once into a
# cache folder outside the clone, packs the portable zip and the installer into BUILD_DIR/dist/,
# and runs every test under Wine in a fresh Wine prefix inside the build folder: the window tests
# on Qt's offscreen platform, the desktop test on the real Windows platform under Xvfb, and the
# zip and the installer as a user would use them. Exits non-zero when a test fails; CTest's
# summary line is the last line printed.
#
# Usage: scripts/windows.sh [BUILD_DIR]      (default: build-windows)
# Environment: VARNOMEL_WINDOWS_CACHE, VARNOMEL_WINDOWS_JOBS (scripts/windows-deps.sh).
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${1:-$here/build-windows}"
mkdir -p "$build"
build="$(cd "$build" && pwd)"
start=$SECONDS

"$here/scripts/install-missing.sh" g++-mingw-w64-x86-64-posix wine wine64 googletest cmake \
  ninja-build python3 nsis xvfb xauth xdotool fonts-noto-cjk fonts-dejavu-core \
  qt6-translations-l10n qt6-l10n-tools

prefix="$("$here/scripts/windows-deps.sh" | tail -1)"
[ -f "$prefix/.complete" ] || { echo "windows.sh: no Qt and libcurl for Windows" >&2; exit 1; }
echo "windows.sh: Qt and libcurl for Windows in $prefix ($((SECONDS - start)) s so far)"

# A fresh prefix each run, so that nothing of an earlier run (or of the user's own Wine) counts.
export WINEPREFIX="$build/wineprefix" WINEARCH=win64 WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="  # no Mono or Gecko installer prompts
wineserver -k 2>/dev/null || true
rm -rf "$WINEPREFIX"
wineboot -i >/dev/null 2>&1 || true
wineserver -w || true

cmake -S "$here" -B "$build" -G Ninja \
  -DCMAKE_TOOLCHAIN_FILE="$here/cmake/mingw-w64-x86_64.cmake" \
  -DVARNOMEL_WINDOWS_PREFIX="$prefix" \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVARNOMEL_BUILD_BENCH=OFF \
  -DVARNOMEL_BUILD_GUI=ON -DVARNOMEL_BUILD_NET=ON \
  -DVARNOMEL_GTEST_SOURCE=/usr/src/googletest
cmake --build "$build" -j "$(nproc)"
cmake --build "$build" --target dist
for f in bin/varnomel.exe bin/varnomel-cli.exe bin/config.dat; do
  [ -f "$build/$f" ] || { echo "windows.sh: $build/$f is missing" >&2; exit 1; }
done
ls -l "$build"/dist/*.zip "$build"/dist/*.exe
echo "windows.sh: built in $((SECONDS - start)) s so far"

# The desktop test and the installer's test draw on a display of their own.
. "$here/scripts/xvfb.sh"
start_xvfb 1280x800
trap 'kill "$xvfb_pid" 2>/dev/null || true' EXIT

# Not run under Wine, each for its reason (the tests that cannot run on Windows at all are
# listed by CTest as skipped, each with its reason):
#  - cli.calc_*: their CMake script starts the program directly, which Linux cannot do with an
#    .exe; cli_tests' CalcReadsWordsOrLinesEndingEitherWay runs the same commands under Wine.
#  - the evaluator's two results of sin and cos at the rounded value of pi: they pin glibc's last
#    digits of those functions, which MinGW-w64's own functions do not give.
#  - CookieFile.DefaultLivesInTheUsersDataFolder: it pins the XDG data folder ($XDG_DATA_HOME,
#    ~/.local/share) of Linux; on Windows the cookie file is in %LOCALAPPDATA%\varnomel.
excluded='^cli\.calc_|/Cos90ShowsTheShortPi|/SinOfShortPi|^CookieFile\.DefaultLivesInTheUsersDataFolder$'
echo "Not run under Wine (see scripts/windows.sh): $excluded"
log="$build/ctest-windows.log"
status=0
# Under load Wine now and then fails to start a test program at all (it ends at once, printing
# nothing); such a test gets one more run. A test that fails for a reason of its own fails twice.
ctest --test-dir "$build" -j "$(nproc)" --timeout 600 --output-on-failure --no-label-summary \
  --repeat until-pass:2 -E "$excluded" 2>&1 | tee "$log" || status=$?
wineserver -k || true
# Why each test that cannot run on Windows was skipped (CTest lists them above as not run).
grep -h -o -E 'Skipped: [A-Za-z0-9_.]+: [^"]*' "$build"/Testing/Temporary/LastTest.log 2>/dev/null |
  sort -u || true
echo "windows.sh: whole run $((SECONDS - start)) s"
summary="$(grep -E '^[0-9]+% tests passed' "$log" | tail -1 || true)"
[ -n "$summary" ] || { echo "windows.sh: CTest gave no summary" >&2; exit 1; }
echo "$summary"
exit "$status"
