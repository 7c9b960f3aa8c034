#!/usr/bin/env bash
# Installs what is missing, builds, and starts the program. Without a sensor it starts the
# simulator and connects to it over TCP.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh
cmake --preset default >/dev/null
cmake --build --preset default -j "$(nproc)"

exec build/bin/kavrelctl --help
