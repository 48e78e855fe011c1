#!/usr/bin/env bash
# Start-up of the real program against an empty Qt Widgets window built from the same tree (and,
# for what text alone costs, that window with one line of Chinese text), on a private X server: time from launch to the first paint of the first window, and the resident
# memory (RSS) and proportional set size (PSS) a while after it. The two are started in turns
# (program, empty window, window with text, program, ...) in one run, so that both meet the same machine load.
# Measured from outside (bench_firstpaint); the program itself prints nothing.
# Then the keystroke benchmark over the real window (bench_keystroke), when it is built.
#
# Usage: bench/startup.sh [BUILD_DIR] [ROUNDS] [SETTLE_MS]    (default: build, 15, 1000)
# Needs: Xvfb; the build's bench_firstpaint (libxcb-damage0-dev) and bench_emptywindow.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${1:-$here/build}"
rounds="${2:-15}"
settle="${3:-1000}"
program="$build/bin/varnomel"
empty="$build/bench/bench_emptywindow"
watch="$build/bench/bench_firstpaint"
for f in "$program" "$empty" "$watch"; do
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
cp "$program" "$work/varnomel"
cp "$here/data/config.dat" "$work/config.dat"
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

# One start of each before counting, so that both are read from a warm page cache.
"$watch" --settle 0 -- "$work/varnomel" >/dev/null
"$watch" --settle 0 -- "$empty" >/dev/null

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
for round in $(seq "$rounds"); do
  measure varnomel "$work/varnomel"
  measure empty "$empty"
  measure text "$empty" --text
done

median() { tr ' ' '\n' <<<"$1" | grep . | sort -g | awk '{v[NR] = $1} END {
  if (NR % 2) print v[(NR + 1) / 2]; else printf "%.1f\n", (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
mb() { awk -v kb="$1" 'BEGIN { printf "%.1f", kb / 1024 }'; }
p_prog="$(median "${paint[varnomel]}")"
p_empty="$(median "${paint[empty]}")"
echo
echo "start to first paint, median of $rounds interleaved rounds:"
echo "  varnomel     ${p_prog} ms"
echo "  empty window ${p_empty} ms"
echo "  with text    $(median "${paint[text]}") ms"
awk -v a="$p_prog" -v b="$p_empty" 'BEGIN { printf "  ratio        %.2f (goal <= 1.3)\n", a / b }'
echo "resident memory at the first paint, median:"
echo "  varnomel     $(mb "$(median "${prss[varnomel]}")") MB"
echo "  empty window $(mb "$(median "${prss[empty]}")") MB"
echo "  with text    $(mb "$(median "${prss[text]}")") MB"
echo "memory ${settle} ms after the first paint, median:"
echo "  varnomel     resident $(mb "$(median "${rss[varnomel]}")") MB (goal <= 40), PSS $(mb "$(median "${pss[varnomel]}")") MB"
echo "  empty window resident $(mb "$(median "${rss[empty]}")") MB, PSS $(mb "$(median "${pss[empty]}")") MB"
echo "  with text    resident $(mb "$(median "${rss[text]}")") MB, PSS $(mb "$(median "${pss[text]}")") MB"

if [ -x "$build/bench/bench_keystroke" ]; then
  echo
  echo "keystroke in a 49-unit category:"
  QT_QPA_PLATFORM=offscreen "$build/bench/bench_keystroke" --benchmark_min_time=0.5
fi
