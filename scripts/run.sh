#!/usr/bin/env bash
# Installs what is missing, builds, and starts the program.
#   bash scripts/run.sh           the simulator on TCP port 5000 (its control commands on port
#                                 5001) and the window connected to it
#   bash scripts/run.sh --sensor  the window alone, with its own configuration file, for a real
#                                 sensor
# The simulator session uses a configuration file of its own in a temporary directory, so the
# program's own KAVREL-Zezir.ini (the settings for a real sensor) is neither read nor changed.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh
cmake --preset default >/dev/null
cmake --build --preset default -j "$(nproc)" --target kavrel-zezir kavrel-sim

if [ "${1:-}" = "--sensor" ]; then
  # The program writes its twiddle tables into the working directory: keep them beside it.
  cd build/bin
  exec ./kavrel-zezir
fi

session="$(mktemp -d)"
build/bin/kavrel-sim --tcp 5000 --control-port 5001 >"$session/sim.out" 2>&1 </dev/null &
sim=$!
trap 'kill "$sim" 2>/dev/null || true; wait "$sim" 2>/dev/null || true; rm -rf "$session"' EXIT

# The program connects to port 5000 at start-up, whatever port its configuration names.
for _ in $(seq 50); do
  grep -q '^control ' "$session/sim.out" && break
  if ! kill -0 "$sim" 2>/dev/null; then
    echo "kavrel-sim did not start (are TCP ports 5000 and 5001 in use?):" >&2
    cat "$session/sim.out" >&2
    exit 1
  fi
  sleep 0.1
done

printf '[CONNECTION]\r\nCOMM TYPE = 1\r\nIP ADDRESS = "127.0.0.1"\r\nPORT NUMBER = "5000"\r\n' \
  >"$session/KAVREL-Zezir.ini"
# The twiddle tables the program writes at start-up go to the session directory, not the tree.
program="$PWD/build/bin/kavrel-zezir"
(cd "$session" && "$program" --config "$session/KAVREL-Zezir.ini")
