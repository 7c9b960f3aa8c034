#!/usr/bin/env bash
# Renews the pictures in docs/screenshots: the window started against the simulator (TCP port
# 5000, as scripts/run.sh does it) under Xvfb, each page of the left tab control, then the
# connection page after a further connect.
# Usage: bash scripts/screenshots.sh [build directory, default build]
set -euo pipefail
cd "$(dirname "$0")/.."
root="$PWD"
build="$root/${1:-build}"

session="$(mktemp -d)"
"$build/bin/kavrel-sim" --tcp 5000 >"$session/sim.out" 2>&1 </dev/null &
sim=$!
trap 'kill "$sim" 2>/dev/null || true; wait "$sim" 2>/dev/null || true; rm -rf "$session"' EXIT
for _ in $(seq 50); do
  grep -q '^tcp ' "$session/sim.out" && break
  if ! kill -0 "$sim" 2>/dev/null; then
    echo "kavrel-sim did not start (is TCP port 5000 in use?)" >&2
    exit 1
  fi
  sleep 0.1
done

printf '[CONNECTION]\r\nCOMM TYPE = 1\r\nIP ADDRESS = "127.0.0.1"\r\nPORT NUMBER = "5000"\r\n' \
  >"$session/KAVREL-Zezir.ini"
mkdir -p docs/screenshots
# The twiddle tables of the start-up go to the session directory, not into the tree.
(cd "$session" && xvfb-run -a -s "-screen 0 1280x800x24" "$build/bin/kavrel-zezir" \
  --config "$session/KAVREL-Zezir.ini" --screenshots "$root/docs/screenshots")
