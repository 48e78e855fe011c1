#!/usr/bin/env bash
# Sets up, builds and runs every test: bounded fuzzing runs of the evaluator and the quantity
# reader, then CTest, then the monkey (random input in every window, tests/monkey) in a build of
# what it needs with AddressSanitizer and UndefinedBehaviorSanitizer. VARNOMEL_MONKEY_SECONDS
# (default 60) makes the monkey run longer, VARNOMEL_MONKEY_SEED repeats a run.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${BUILD_DIR:-$here/build}"
monkey="${MONKEY_BUILD_DIR:-$here/build-monkey}"
"$here/scripts/setup.sh" "$build"
if [ -x "$here/scripts/fuzz.sh" ]; then
  "$here/scripts/fuzz.sh"
fi
export QT_QPA_PLATFORM=offscreen
ctest --test-dir "$build" --output-on-failure -j "$(nproc)" --timeout 600 -LE '^monkey$'

cmake -S "$here" -B "$monkey" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DVARNOMEL_SANITIZE=address -DVARNOMEL_BUILD_BENCH=OFF >/dev/null
cmake --build "$monkey" -j "$(nproc)" --target monkey_test
status=0
ctest --test-dir "$monkey" -L monkey --output-on-failure || status=$?
# The seed and what the monkey did, also when it passed.
grep -h "monkey: " "$monkey/Testing/Temporary/LastTest.log" | sed 's/^QINFO *: [^ ]* //' || true
exit "$status"
