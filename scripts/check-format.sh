#!/usr/bin/env bash
# Fails, naming each file, when a C++ source of the repository differs from .clang-format.
# `bash scripts/check-format.sh --fix` rewrites those files instead.
set -euo pipefail
cd "$(dirname "$0")/.."
mapfile -t sources < <(git ls-files '*.cpp' '*.h')
if [ "${1:-}" = "--fix" ]; then
  clang-format -i "${sources[@]}"
else
  clang-format --dry-run -Werror "${sources[@]}"
fi
