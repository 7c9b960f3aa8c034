#!/usr/bin/env bash
# Installs what is missing, builds the programs as Debian builds its packages (the compiler and
# linker flags dpkg-buildflags gives, all hardening on: PIE, read-only relocations bound at start,
# fortified functions, stack protector) in a build tree of their own, and writes the Debian
# package <build tree>/package/kavrel-zezir_<version>_<arch>.deb. Install it with
#   sudo apt install ./build-package/package/kavrel-zezir_<version>_<arch>.deb
#   KAVREL_PACKAGE_BUILD_DIR  the build tree (default build-package)
#   JOBS                      compile jobs (default: all processors)
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh
build_dir=${KAVREL_PACKAGE_BUILD_DIR:-build-package}
jobs=${JOBS:-$(nproc)}

export DEB_BUILD_MAINT_OPTIONS=hardening=+all
cppflags=$(dpkg-buildflags --get CPPFLAGS)
cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=None \
  -DKAVREL_BUILD_TESTS=OFF -DKAVREL_BUILD_BENCH=OFF \
  -DCMAKE_C_FLAGS="$(dpkg-buildflags --get CFLAGS) $cppflags" \
  -DCMAKE_CXX_FLAGS="$(dpkg-buildflags --get CXXFLAGS) $cppflags" \
  -DCMAKE_EXE_LINKER_FLAGS="$(dpkg-buildflags --get LDFLAGS)" \
  -DCMAKE_SHARED_LINKER_FLAGS="$(dpkg-buildflags --get LDFLAGS)" >/dev/null
# CPack builds the whole tree before it installs; doing it here shows the compiler's progress.
cmake --build "$build_dir" -j "$jobs"

rm -f "$build_dir"/package/kavrel-zezir_*.deb
cpack --config "$build_dir/CPackConfig.cmake" >/dev/null
ls "$build_dir"/package/kavrel-zezir_*.deb
