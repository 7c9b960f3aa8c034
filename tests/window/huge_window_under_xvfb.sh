#!/usr/bin/env bash
# A stored window size of 100000 x 100000 under a real X server (Xvfb, 1280 x 800): the window
# comes up within the screen, and SIGTERM closes it as its close box does (exit 0, the
# configuration written with the size it really had).
# Usage: huge_window_under_xvfb.sh KAVREL_ZEZIR_BINARY
set -uo pipefail
program="$1"
command -v xvfb-run >/dev/null || { echo "xvfb-run is not installed"; exit 77; }
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
config="$dir/KAVREL-Zezir.ini"
printf '[CONNECTION]\r\nCOMM TYPE = 0\r\nRS232 PORT = 200\r\n\r\n[APPLICATION]\r\nPanel max = 0\r\nPanel pos. x = 10\r\nPanel pos. y = 10\r\nPanel width = 100000\r\nPanel height = 100000\r\n' >"$config"

cd "$dir" || exit 1
export XDG_STATE_HOME="$dir" XDG_CONFIG_HOME="$dir"
xvfb-run -a -s "-screen 0 1280x800x24" bash -c '
  "$1" --config "$2" & pid=$!
  for _ in $(seq 200); do [ -e twiddle_float_64.h ] && break; sleep 0.1; done
  sleep 2
  grep VmRSS /proc/$pid/status >resident.txt
  kill -TERM $pid
  wait $pid
  echo $? >status.txt' _ "$program" "$config"

status=$(cat status.txt 2>/dev/null || echo none)
echo "exit status after SIGTERM: $status; $(cat resident.txt 2>/dev/null)"
width=$(grep -a '^Panel width = ' "$config" | tr -dc '0-9')
height=$(grep -a '^Panel height = ' "$config" | tr -dc '0-9')
echo "size written at close: ${width} x ${height}"
[ "$status" = 0 ] || { echo "FAIL: SIGTERM did not close the window normally"; exit 1; }
[ -n "$width" ] && [ "$width" -le 1280 ] && [ -n "$height" ] && [ "$height" -le 800 ] ||
  { echo "FAIL: the window did not fit the 1280 x 800 screen"; exit 1; }
echo "ok"
