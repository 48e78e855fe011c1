#!/usr/bin/env bash
# The evaluator's working memory on long lines: varnomel-cli calc - is given one line of each
# shape below and its peak resident memory is read from /usr/bin/time -v. Reported: the peak less
# that of a run on empty input, per byte of the line (the line itself, held by calc -, included).
# The goal is at most 4 bytes per input byte.
#
# usage: bench/evaluator_memory.sh [CLI] [MEGABYTES]
#   CLI        the varnomel-cli to measure (default: build/bin/varnomel-cli)
#   MEGABYTES  the length of each line (default 10). The last row is a line of 48 MiB, over the
#              16 MiB bound of calc -: answered as invalid without being held whole.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cli="${1:-$here/build/bin/varnomel-cli}"
megabytes="${2:-10}"
size=$((megabytes * 1000 * 1000))
if [ ! -x /usr/bin/time ]; then
  echo "evaluator_memory: /usr/bin/time is missing (Debian: apt-get install time)" >&2
  exit 1
fi
work="$(mktemp -d "${TMPDIR:-/tmp}/varnomel-memory.XXXXXX")"
trap 'rm -rf "$work"' EXIT

# `pattern` repeated whole, to about `bytes` bytes (yes ends on a closed pipe, which is no failure
# here).
run_of() {  # pattern bytes
  (set +o pipefail; yes "$1" | head -n $(($2 / ${#1})) | tr -d '\n')
}

# A line of `pattern` repeated to `bytes` bytes, then `tail` and a line feed.
repeat() {  # file pattern bytes [tail]
  { run_of "$2" "$3"; printf '%s\n' "${4:-}"; } > "$work/$1"
}

peak_kb() {  # file
  /usr/bin/time -v "$cli" calc - < "$1" 2>&1 > /dev/null | awk '/Maximum resident/ {print $6}'
}

typical='(12.5+7.25)*3-4/2+sin(30)+cos(60)*2-tan(45)+2^10-1024/3+(5-2)*(7+1)+log(1000)*ln(e(2))'
repeat typical "$typical+" "$size" 1
repeat sum '12.75+' "$size" 1
repeat ones '1+' "$size" 1
repeat digits 7 "$size"
repeat stars '*' "$size"
repeat powers '0.5^' "$size" 1
repeat groups '(1)' "$size"
repeat functions 'sin(cos(30))-' "$size" 1
repeat values 'e(1)/e(1)*' "$size" 1
repeat implied '2a' "$size"
half=$((size / 4))
{ run_of '(1+' $((half * 3)); printf 1; run_of ')' "$half"; echo; } > "$work/nested"
{ run_of '(' $((size / 2)); printf a; run_of ')' $((size / 2)); echo; } > "$work/kept"
repeat too_long '1+' $((48 * 1024 * 1024)) 1

empty_kb=$(peak_kb /dev/null)
echo "varnomel-cli calc - on one line of about $megabytes MB; empty input: ${empty_kb} KB"
printf '%-10s %12s %12s %16s\n' shape "line bytes" "peak KB" "bytes per byte"
for shape in typical sum ones digits stars powers groups functions values implied nested kept \
  too_long; do
  bytes=$(stat -c %s "$work/$shape")
  kb=$(peak_kb "$work/$shape")
  per=$(awk -v kb="$kb" -v e="$empty_kb" -v b="$bytes" 'BEGIN {printf "%.2f", (kb - e) * 1024 / b}')
  printf '%-10s %12d %12d %16s\n' "$shape" "$bytes" "$kb" "$per"
done
