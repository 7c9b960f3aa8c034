#!/usr/bin/env bash
# Builds the Debian package from a finished build tree with CPack and checks with dpkg-deb what it
# holds, what it depends on, and that a program taken out of it runs.
#   package_contents.sh BUILD_DIR VERSION
# Runs in CI only (CI=true): elsewhere it reports itself skipped (exit 77).
set -euo pipefail
build_dir=$1
version=$2

if [ "${CI:-}" != "true" ]; then
  echo "skipped: the package test runs in CI (set CI=true to run it here)"
  exit 77
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

if ! cpack --config "$build_dir/CPackConfig.cmake" -B "$work/out" >"$work/cpack.log" 2>&1; then
  cat "$work/cpack.log"
  exit 1
fi

failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

deb=$work/out/kavrel-zezir_${version}_$(dpkg --print-architecture).deb
if [ ! -f "$deb" ]; then
  echo "FAIL: no $deb; CPack wrote:"
  ls -R "$work/out"
  exit 1
fi

dpkg-deb --contents "$deb" | awk '{ print $NF }' | sed 's|^\./|/|' >"$work/contents"
for path in \
  /usr/bin/kavrel-zezir /usr/bin/kavrel-sim /usr/bin/kavrelctl \
  /usr/share/applications/kavrel-zezir.desktop \
  /usr/share/icons/hicolor/256x256/apps/kavrel-zezir.png \
  /usr/share/man/man1/kavrel-zezir.1.gz /usr/share/man/man1/kavrel-sim.1.gz \
  /usr/share/man/man1/kavrelctl.1.gz \
  /usr/share/doc/kavrel-zezir/USER_GUIDE.md /usr/share/doc/kavrel-zezir/screenshots/main-pa1.png; do
  grep -qxF "$path" "$work/contents" || fail "the package lacks $path"
done
if grep -q '^/usr/local/' "$work/contents"; then fail "the package installs under /usr/local"; fi

field() { dpkg-deb --field "$deb" "$1"; }
[ "$(field Package)" = kavrel-zezir ] || fail "Package is '$(field Package)'"
[ "$(field Version)" = "$version" ] || fail "Version is '$(field Version)', not $version"
[ "$(field Architecture)" = "$(dpkg --print-architecture)" ] ||
  fail "Architecture is '$(field Architecture)'"
depends=$(field Depends)
echo "Depends: $depends"
for library in libqt6widgets6 libqt6serialport6 libqt6network6 libqt6svg6 libqcustomplot; do
  [[ ", $depends" == *", $library"* ]] || fail "Depends does not name $library"
done

# The programs as installed: stripped, compressed man pages that man can read, and a program that
# answers from its installed place.
dpkg-deb --extract "$deb" "$work/root"
for program in kavrel-zezir kavrel-sim kavrelctl; do
  file "$work/root/usr/bin/$program" | grep -q ', stripped' || fail "$program is not stripped"
  zcat "$work/root/usr/share/man/man1/$program.1.gz" | grep -q "^\.TH ${program^^} \"1\"" ||
    fail "the man page of $program has no title line"
done
installed_version=$("$work/root/usr/bin/kavrelctl" --version)
[[ "$installed_version" == "kavrelctl $version"* ]] ||
  fail "the packaged kavrelctl says '$installed_version'"

if [ "$failures" -ne 0 ]; then exit 1; fi
echo "package ok: $(basename "$deb")"
