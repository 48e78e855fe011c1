#!/usr/bin/env bash
# Start-up of the real program under Xvfb: time from launch until its window is mapped, and the
# resident memory once it is shown. Measured from outside; the program itself prints nothing.
# Then the keystroke benchmark over the real window (bench_keystroke), when it is built.
#
# Usage: bench/startup.sh [BUILD_DIR] [RUNS]      (default: build, 10 runs)
# Needs: Xvfb, xdotool.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${1:-$here/build}"
runs="${2:-10}"
program="$build/bin/varnomel"
[ -x "$program" ] || { echo "no $program: build first" >&2; exit 1; }
command -v Xvfb >/dev/null && command -v xdotool >/dev/null || {
  echo "needs Xvfb and xdotool" >&2; exit 1; }

# The program reads config.dat beside itself; run a copy in a scratch folder so the user's
# catalogue (and its remembered page) is not touched.
work="$(mktemp -d)"
xvfb_pid=""
cleanup() {
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
cp "$program" "$work/varnomel"
if [ -f "$build/bin/config.dat" ]; then cp "$build/bin/config.dat" "$work/config.dat"; fi

display=":$((90 + RANDOM % 100))"
Xvfb "$display" -screen 0 1280x800x24 -nolisten tcp >/dev/null 2>&1 &
xvfb_pid=$!
for _ in $(seq 50); do DISPLAY="$display" xdotool getmouselocation >/dev/null 2>&1 && break; sleep 0.1; done
export DISPLAY="$display"
export XDG_RUNTIME_DIR="$work/runtime"; mkdir -m 700 -p "$XDG_RUNTIME_DIR"

times=()
rss=()
for run in $(seq "$runs"); do
  start=$(date +%s%N)
  "$work/varnomel" >/dev/null 2>&1 &
  pid=$!
  # Until a visible (mapped) window of the program with the title exists. Polled here, since
  # xdotool's own --sync looks only every half second.
  until xdotool search --onlyvisible --pid "$pid" --name "Varnomel" >/dev/null 2>&1; do
    sleep 0.005
  done
  end=$(date +%s%N)
  sleep 0.3  # let the first paint settle before reading memory
  rss+=("$(awk '/VmRSS/ {print $2}' "/proc/$pid/status")")
  kill "$pid"; wait "$pid" 2>/dev/null || true
  times+=($(( (end - start) / 1000000 )))
  echo "run $run: shown after ${times[-1]} ms, resident ${rss[-1]} kB"
done

sorted=($(printf '%s\n' "${times[@]}" | sort -n))
median=${sorted[$(( ${#sorted[@]} / 2 ))]}
rss_sorted=($(printf '%s\n' "${rss[@]}" | sort -n))
echo "start to window shown: median ${median} ms, min ${sorted[0]} ms, max ${sorted[-1]} ms (target < 300 ms)"
echo "resident memory when shown: median $(( ${rss_sorted[$(( ${#rss_sorted[@]} / 2 ))]} / 1024 )) MB, max $(( ${rss_sorted[-1]} / 1024 )) MB (target < 60 MB)"

if [ -x "$build/bench/bench_keystroke" ]; then
  echo
  echo "keystroke in a 49-unit category (target < 2 ms):"
  QT_QPA_PLATFORM=offscreen "$build/bench/bench_keystroke" --benchmark_min_time=0.5
fi
