#!/usr/bin/env bash
# Bounded fuzzing runs of the expression evaluator and of the quantity reader, side by side, each
# on a copy of its committed seed corpus. Fails on any crash, hang, leak, sanitizer report or wrong
# result (see fuzz/fuzz_evaluator.cpp and fuzz/fuzz_quantity.cpp). FUZZ_SECONDS sets the run time
# (default 60). A failing input is printed; to replay one:
#   fuzz/build.sh DIR && DIR/fuzz_evaluator FILE     (or DIR/fuzz_quantity FILE)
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

# fuzz NAME CORPUS DICT: one target's run into $work/NAME.log; its exit status in $work/NAME.status.
fuzz() {
  local name="$1" corpus="$2" dict="$3" status=0
  cp -R "$corpus" "$work/$name-corpus"
  mkdir -p "$work/$name-artifacts"
  (cd "$work" && ASAN_OPTIONS=detect_leaks=1:allocator_may_return_null=0 \
    UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    "$work/build/fuzz_$name" -max_total_time="$seconds" -timeout=5 -rss_limit_mb=2048 \
      -max_len=4096 -dict="$dict" -artifact_prefix="$work/$name-artifacts/" \
      -print_final_stats=1 "$work/$name-corpus") > "$work/$name.log" 2>&1 || status=$?
  echo "$status" > "$work/$name.status"
}

echo "fuzz: running the evaluator and the quantity reader fuzzers for ${seconds}s"
fuzz evaluator "$here/fuzz/corpus" "$here/fuzz/evaluator.dict" &
fuzz quantity "$here/fuzz/corpus-quantity" "$here/fuzz/quantity.dict" &
wait

failed=0
for name in evaluator quantity; do
  status="$(cat "$work/$name.status")"
  log="$work/$name.log"
  if [ "$status" -ne 0 ] || grep -qE "ERROR: (Address|Leak|Undefined)Sanitizer|runtime error:|(evaluator|quantity) fuzz:" "$log"; then
    echo "fuzz: $name FAILED (exit status $status)" >&2
    grep -E -A12 "ERROR:|runtime error:|(evaluator|quantity) fuzz:|deadly signal|timeout" "$log" | head -60 >&2 || tail -40 "$log" >&2
    for artifact in "$work/$name-artifacts"/*; do
      [ -e "$artifact" ] || continue
      echo "fuzz: input that failed ($artifact):" >&2
      od -c "$artifact" | head -20 >&2
    done
    failed=1
    continue
  fi
  echo "fuzz: $name: $(grep -E "stat::number_of_executed_units" "$log" | tail -1)"
done
[ "$failed" -eq 0 ] || exit 1
echo "fuzz: passed"
