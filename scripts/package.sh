#!/usr/bin/env bash
# Installs what is missing, builds what is out of date, and writes the Debian package
# build/package/kavrel-zezir_<version>_<arch>.deb. Install it with
#   sudo apt install ./build/package/kavrel-zezir_<version>_<arch>.deb
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh
cmake --preset default >/dev/null
# CPack builds the whole tree before it installs; doing it here shows the compiler's progress.
cmake --build --preset default -j "$(nproc)"

rm -f build/package/kavrel-zezir_*.deb
cpack --config build/CPackConfig.cmake
ls build/package/kavrel-zezir_*.deb
