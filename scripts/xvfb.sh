# Sourced by the scripts that run the program on a display of its own:
#   start_xvfb [WxH]  starts Xvfb on a free-looking display number with a screen of WxH pixels
#                (default 1046x593, just larger than the main window), exports DISPLAY and sets
#                xvfb_pid, and waits until the display answers; the caller kills "$xvfb_pid" when
#                done.
# Needs: Xvfb, xdotool.
start_xvfb() {
  local display=":$((90 + RANDOM % 200))"
  Xvfb "$display" -screen 0 "${1:-1046x593}x24" -nolisten tcp >/dev/null 2>&1 &
  xvfb_pid=$!
  export DISPLAY="$display"
  for _ in $(seq 50); do xdotool getmouselocation >/dev/null 2>&1 && break; sleep 0.1; done
}
