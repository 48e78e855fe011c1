#!/usr/bin/env bash
# A bounded fuzzing run of the expression evaluator on a copy of the committed seed corpus.
# Fails on any crash, hang, leak, sanitizer report or wrong result (see fuzz/fuzz_evaluator.cpp).
# FUZZ_SECONDS sets the run time (default 60). A failing input is printed; to replay one:
#   fuzz/build.sh DIR && DIR/fuzz_evaluator FILE
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
seconds="${FUZZ_SECONDS:-60}"
work="$(mktemp -d "${TMPDIR:-/tmp}/varnomel-fuzz.XXXXXX")"
trap 'rm -rf "$work"' EXIT

status=0
"$here/fuzz/build.sh" "$work/build" || status=$?
if [ "$status" -eq 77 ]; then
  echo "fuzz: SKIPPED - clang with libFuzzer is not available on this machine"
  exit 0
elif [ "$status" -ne 0 ]; then
  echo "fuzz: FAILED to build the fuzzer" >&2
  exit 1
fi

cp -R "$here/fuzz/corpus" "$work/corpus"
mkdir -p "$work/artifacts"
echo "fuzz: running the evaluator fuzzer for ${seconds}s"
status=0
(cd "$work" && ASAN_OPTIONS=detect_leaks=1:allocator_may_return_null=0 \
  UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  "$work/build/fuzz_evaluator" -max_total_time="$seconds" -timeout=5 -rss_limit_mb=2048 \
    -max_len=4096 -dict="$here/fuzz/evaluator.dict" -artifact_prefix="$work/artifacts/" \
    -print_final_stats=1 "$work/corpus") > "$work/fuzz.log" 2>&1 || status=$?

if [ "$status" -ne 0 ] || grep -qE "ERROR: (Address|Leak|Undefined)Sanitizer|runtime error:|evaluator fuzz:" "$work/fuzz.log"; then
  echo "fuzz: FAILED (exit status $status)" >&2
  grep -E -A12 "ERROR:|runtime error:|evaluator fuzz:|deadly signal|timeout" "$work/fuzz.log" | head -60 >&2 || tail -40 "$work/fuzz.log" >&2
  for artifact in "$work"/artifacts/*; do
    [ -e "$artifact" ] || continue
    echo "fuzz: input that failed ($artifact):" >&2
    od -c "$artifact" | head -20 >&2
  done
  exit 1
fi
grep -E "stat::number_of_executed_units|stat::peak_rss_mb|^Done|cov:" "$work/fuzz.log" | tail -4
echo "fuzz: passed"
