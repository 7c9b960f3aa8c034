#!/usr/bin/env bash
# Installs what is missing, builds everything twice (normal and with address + undefined-behaviour
# sanitizers) and runs every test against both builds. The sanitizer run also reports leaks: none
# of the program's, Qt's or the system's allocations is left over at exit, so nothing is
# suppressed.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh
bash scripts/check-layers.sh
bash scripts/check-format.sh

jobs=$(nproc)
export QT_QPA_PLATFORM=offscreen

cmake --preset default -DCMAKE_COMPILE_WARNING_AS_ERROR=ON
cmake --build --preset default -j "$jobs"
ctest --preset default -j "$jobs"

cmake --preset sanitize -DCMAKE_COMPILE_WARNING_AS_ERROR=ON
cmake --build --preset sanitize -j "$jobs"
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1 \
  ctest --preset sanitize -j "$jobs"
