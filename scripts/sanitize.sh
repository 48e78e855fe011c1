#!/usr/bin/env bash
# Sanitizer builds of the suite, each in a folder of its own:
#   scripts/sanitize.sh address [BUILD_DIR]   AddressSanitizer with UndefinedBehaviorSanitizer,
#                                             the whole suite (default folder: build-asan)
#   scripts/sanitize.sh thread [BUILD_DIR]    ThreadSanitizer, the network tests (label net;
#                                             default folder: build-tsan)
# A report fails the test it came from. ThreadSanitizer leaves out the races inside Qt's own
# libraries, which are not built with it (scripts/tsan.supp); any report with a frame of
# Varnomel's code still fails. Exits with CTest's status; its summary line is printed last.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
kind="${1:-}"
case "$kind" in
  address) build="${2:-$here/build-asan}"; select=() ;;
  thread) build="${2:-$here/build-tsan}"; select=(-L net) ;;
  *) echo "usage: scripts/sanitize.sh address|thread [BUILD_DIR]" >&2; exit 2 ;;
esac

cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DVARNOMEL_SANITIZE="$kind" -DVARNOMEL_BUILD_BENCH=OFF
cmake --build "$build" -j "$(nproc)"

export QT_QPA_PLATFORM=offscreen
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0:detect_stack_use_after_return=1"
export LSAN_OPTIONS="suppressions=$here/scripts/lsan.supp"
export TSAN_OPTIONS="suppressions=$here/scripts/tsan.supp:halt_on_error=0:exitcode=66:second_deadlock_stack=1"
log="$build/ctest-$kind.log"
status=0
ctest --test-dir "$build" -j "$(nproc)" --timeout 900 --output-on-failure --no-label-summary \
  "${select[@]}" 2>&1 | tee "$log" || status=$?
reports="$(grep -c -E '^(==[0-9]+==ERROR|WARNING: ThreadSanitizer|SUMMARY: UndefinedBehaviorSanitizer)' "$log" || true)"
echo "sanitizer reports in failing tests' output: $reports (full log: $log)"
grep -E '^[0-9]+% tests passed' "$log" | tail -1 || true
exit "$status"
