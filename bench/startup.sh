#!/usr/bin/env bash
# Start-up of the real program against a Qt Widgets window built from the same tree that shows
# one line of Chinese text (and, for what text itself costs, the same window empty), on a private
# X server: time from launch to the first paint of the first window, resident memory (RSS) at that
# paint, and RSS and proportional set size (PSS) a while after it (10 s: once the fetches that
# follow the paint are done). They are started in turns (program, empty window, window with text,
# program, ...) in one run, so that all meet the same machine load; the ratios are the program's
# medians over the text window's.
# Measured from outside (bench_firstpaint); the program itself prints nothing.
# Then the keystroke benchmark over the real window against its floor (bench_keystroke), and the
# conversion of a 49-unit page behind it (bench_catalogue), when they are built.
#
# Usage: bench/startup.sh [BUILD_DIR] [ROUNDS] [SETTLE_MS]    (default: build, 12, 10000)
#   BASELINE=/path/to/varnomel bench/startup.sh ...   also starts that build in each round, to
#                                                      compare two builds in one run
# Needs: Xvfb; the build's bench_firstpaint (libxcb-damage0-dev) and bench_emptywindow.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${1:-$here/build}"
rounds="${2:-12}"
settle="${3:-10000}"
program="$build/bin/varnomel"
empty="$build/bench/bench_emptywindow"
watch="$build/bench/bench_firstpaint"
baseline="${BASELINE:-}"
for f in "$program" "$empty" "$watch" ${baseline:+"$baseline"}; do
  [ -x "$f" ] || { echo "no $f: build first (bench_firstpaint needs libxcb-damage0-dev)" >&2; exit 1; }
done
command -v Xvfb >/dev/null || { echo "needs Xvfb" >&2; exit 1; }
[ "$rounds" -ge 10 ] || { echo "at least 10 rounds" >&2; exit 1; }

# The program reads config.dat beside itself; run a copy in a scratch folder, with a scratch home,
# so that neither the user's catalogue (and its remembered page) nor the cookie file is touched.
work="$(mktemp -d)"
xvfb_pid=""
cleanup() {
  if [ -n "$xvfb_pid" ]; then kill "$xvfb_pid" 2>/dev/null || true; fi
  rm -rf "$work"
}
trap cleanup EXIT
mkdir -p "$work/program" "$work/baseline"
cp "$program" "$work/program/varnomel"
cp "$here/data/config.dat" "$work/program/config.dat"
if [ -n "$baseline" ]; then
  cp "$baseline" "$work/baseline/varnomel"
  cp "$here/data/config.dat" "$work/baseline/config.dat"
fi
mkdir -p "$work/home"
export HOME="$work/home" XDG_DATA_HOME="$work/home/data" XDG_CONFIG_HOME="$work/home/config"
export XDG_CACHE_HOME="$work/home/cache"
export XDG_RUNTIME_DIR="$work/runtime"
mkdir -m 700 -p "$XDG_RUNTIME_DIR"
unset QT_QPA_PLATFORM QT_SCALE_FACTOR

display=":$((90 + RANDOM % 100))"
Xvfb "$display" -screen 0 1280x800x24 -nolisten tcp >/dev/null 2>&1 &
xvfb_pid=$!
export DISPLAY="$display"
for _ in $(seq 50); do "$watch" --settle 0 -- "$empty" >/dev/null 2>&1 && break; sleep 0.1; done

# One start of each before counting, so that all are read from a warm page cache. The program's
# first start also keeps its skin's pixels in the cache folder and makes the day's rates fetch
# (it is due once a day); the rounds then show the starts of the rest of the day.
"$watch" --settle 3000 -- "$work/program/varnomel" >/dev/null
[ -z "$baseline" ] || "$watch" --settle 3000 -- "$work/baseline/varnomel" >/dev/null
"$watch" --settle 0 -- "$empty" >/dev/null
"$watch" --settle 0 -- "$empty" --text >/dev/null

declare -A paint prss rss pss
measure() {  # name command [argument]
  local line
  line="$("$watch" --settle "$settle" -- "${@:2}")"
  paint[$1]+="$(sed -E 's/.*paint_ms=([0-9.]+).*/\1/' <<<"$line") "
  prss[$1]+="$(sed -E 's/.*paint_rss_kb=([0-9]+).*/\1/' <<<"$line") "
  rss[$1]+="$(sed -E 's/.* rss_kb=([0-9]+).*/\1/' <<<"$line") "
  pss[$1]+="$(sed -E 's/.*pss_kb=([0-9]+).*/\1/' <<<"$line") "
  echo "round $round $1: $line"
}
names=(varnomel empty text)
[ -z "$baseline" ] || names=(varnomel baseline empty text)
for round in $(seq "$rounds"); do
  measure varnomel "$work/program/varnomel"
  [ -z "$baseline" ] || measure baseline "$work/baseline/varnomel"
  measure empty "$empty"
  measure text "$empty" --text
done

median() { tr ' ' '\n' <<<"$1" | grep . | sort -g | awk '{v[NR] = $1} END {
  if (NR % 2) print v[(NR + 1) / 2]; else printf "%.1f\n", (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
mb() { awk -v kb="$1" 'BEGIN { printf "%.1f", kb / 1024 }'; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'; }
label() { case "$1" in varnomel) echo "varnomel    ";; baseline) echo "baseline    ";;
  empty) echo "empty window";; text) echo "with text   ";; esac; }
echo
echo "median of $rounds interleaved rounds (load average now: $(cut -d' ' -f1-3 /proc/loadavg)):"
echo "              first paint   RSS at paint   RSS / PSS ${settle} ms later"
for name in "${names[@]}"; do
  printf "  %s %8s ms %11s MB %10s / %s MB\n" "$(label "$name")" "$(median "${paint[$name]}")" \
    "$(mb "$(median "${prss[$name]}")")" "$(mb "$(median "${rss[$name]}")")" \
    "$(mb "$(median "${pss[$name]}")")"
done
for name in "${names[@]}"; do
  case "$name" in empty | text) continue ;; esac
  echo "$name against the window with text:"
  echo "  time to first paint   $(ratio "$(median "${paint[$name]}")" "$(median "${paint[text]}")") (goal <= 1.2)"
  echo "  RSS at first paint    $(ratio "$(median "${prss[$name]}")" "$(median "${prss[text]}")") (goal <= 1.25)"
  echo "  RSS ${settle} ms later $(ratio "$(median "${rss[$name]}")" "$(median "${rss[text]}")") (goal <= 1.25)"
done

if [ -x "$build/bench/bench_keystroke" ]; then
  echo
  echo "keystroke in a 49-unit category, painted, against setting the same 49 texts into line edits"
  echo "and painting them (medians of 9 interleaved repetitions, two keystrokes a round):"
  out="$(QT_QPA_PLATFORM=offscreen "$build/bench/bench_keystroke" --benchmark_min_time=0.3 \
    --benchmark_repetitions=9 --benchmark_enable_random_interleaving=true \
    --benchmark_report_aggregates_only=true 2>/dev/null | grep '_median')"
  echo "$out" | sed 's/^/  /'
  typed="$(awk '$1 == "BM_KeystrokeAndPaint_median" { print $2 }' <<<"$out")"
  floor="$(awk '$1 == "BM_SetTextsAndPaint_median" { print $2 }' <<<"$out")"
  [ -z "$typed" ] || [ -z "$floor" ] ||
    echo "  keystroke and paint against the floor: $(ratio "$typed" "$floor") (goal <= 1.2)"
fi
if [ -x "$build/bench/bench_catalogue" ]; then
  echo "the page's conversion (convert and the 49 result texts; goal < 20 us):"
  "$build/bench/bench_catalogue" --benchmark_filter=ConvertAndResults49Units \
    --benchmark_repetitions=5 --benchmark_report_aggregates_only=true 2>/dev/null |
    grep '_median' | sed 's/^/  /'
fi
