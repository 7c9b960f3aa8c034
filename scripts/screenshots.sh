#!/usr/bin/env bash
# Renews the pictures in docs/screenshots: the window started against the simulator (TCP port
# 5000, as scripts/run.sh does it, with RECONNECT on) under Xvfb, each page of the left tab
# control, then the connection page after a further connect. Before the window starts, the first
# four surfaces of the simulator's line are taught into rows 1 to 4 of SET0 with kavrelctl, as the
# user guide's demo does it, with a tolerance of 20 so that their ellipses show, and surface 1 is
# held under the sensor for the demo picture.
# Usage: bash scripts/screenshots.sh [build directory, default build]
set -euo pipefail
cd "$(dirname "$0")/.."
root="$PWD"
build="$root/${1:-build}"

session="$(mktemp -d)"
"$build/bin/kavrel-sim" --tcp 5000 --control-port 5001 >"$session/sim.out" 2>&1 </dev/null &
sim=$!
trap 'kill "$sim" 2>/dev/null || true; wait "$sim" 2>/dev/null || true; rm -rf "$session"' EXIT
for _ in $(seq 50); do
  grep -q '^control ' "$session/sim.out" && break
  if ! kill -0 "$sim" 2>/dev/null; then
    echo "kavrel-sim did not start (are TCP ports 5000 and 5001 in use?)" >&2
    exit 1
  fi
  sleep 0.1
done

# One control command, waiting for the simulator's answer.
control() {
  exec 3<>/dev/tcp/127.0.0.1/5001
  echo "$1" >&3
  read -r answer <&3
  exec 3>&-
  [[ "$answer" == ok* ]] || { echo "kavrel-sim: $1: $answer" >&2; exit 1; }
}
kavrelctl="$build/bin/kavrelctl"
for surface in 1 2 3 4; do
  control "surface $surface"
  "$kavrelctl" teach --tcp 127.0.0.1:5000 --set 0 --row "$surface" >/dev/null
done
"$kavrelctl" pull --tcp 127.0.0.1:5000 -o "$session/sets.ini" >/dev/null
# Four active vectors in SET0 (its section comes first), each with a tolerance of 20.
sed -i -e '0,/^Max-Vector-No = /s/^Max-Vector-No = [0-9]*/Max-Vector-No = 4/' \
  -e '/^\[TEACH-VECTOR-SET0 [0-3]\]/,/^Tolerance = /s/^Tolerance = [0-9]*/Tolerance = 20/' \
  "$session/sets.ini"
"$kavrelctl" push --tcp 127.0.0.1:5000 --to ram -i "$session/sets.ini" --set 0 >/dev/null
control "surface 1"

printf '[CONNECTION]\r\nCOMM TYPE = 1\r\nIP ADDRESS = "127.0.0.1"\r\nPORT NUMBER = "5000"\r\n[OPTIONS]\r\nRECONNECT = 1\r\n' \
  >"$session/KAVREL-Zezir.ini"
mkdir -p docs/screenshots
# The twiddle tables of the start-up go to the session directory, not into the tree.
(cd "$session" && xvfb-run -a -s "-screen 0 1280x800x24" "$build/bin/kavrel-zezir" \
  --config "$session/KAVREL-Zezir.ini" --screenshots "$root/docs/screenshots")
