#!/usr/bin/env bash
# Builds the Debian package as scripts/package.sh does (hardening flags and all) in a build tree of
# its own, checks with dpkg-deb what it holds, what it depends on and how its programs were built,
# that a program taken out of it runs, that lintian finds no error and no warning in it, and, as
# root, what it leaves after an install, a run and apt remove (package_install.sh).
#   package_contents.sh SOURCE_DIR BUILD_DIR VERSION
# Runs in CI only (CI=true): elsewhere it reports itself skipped (exit 77).
set -euo pipefail
source_dir=$1
build_dir=$2
version=$3

if [ "${CI:-}" != "true" ]; then
  echo "skipped: the package test runs in CI (set CI=true to run it here)"
  exit 77
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
package_tree=$build_dir/package-tree
if ! KAVREL_PACKAGE_BUILD_DIR=$package_tree bash "$source_dir/scripts/package.sh" \
  >"$work/package.log" 2>&1; then
  tail -50 "$work/package.log"
  exit 1
fi

failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

deb=$package_tree/package/kavrel-zezir_${version}_$(dpkg --print-architecture).deb
if [ ! -f "$deb" ]; then
  echo "FAIL: no $deb; the package build wrote:"
  ls -R "$package_tree/package"
  exit 1
fi

dpkg-deb --contents "$deb" | awk '{ print $NF }' | sed 's|^\./|/|' >"$work/contents"
expected=(
  /usr/bin/kavrel-zezir /usr/bin/kavrel-sim /usr/bin/kavrelctl
  /usr/share/applications/kavrel-zezir.desktop
  /usr/share/metainfo/org.kavrel_zezir.kavrel_zezir.metainfo.xml
  /usr/share/icons/hicolor/scalable/apps/kavrel-zezir.svg
  /usr/share/man/man1/kavrel-zezir.1.gz /usr/share/man/man1/kavrel-sim.1.gz
  /usr/share/man/man1/kavrelctl.1.gz
  /usr/share/doc/kavrel-zezir/copyright /usr/share/doc/kavrel-zezir/changelog.gz
  /usr/share/doc/kavrel-zezir/USER_GUIDE.md /usr/share/doc/kavrel-zezir/screenshots/main-pa1.png
)
for size in 48 64 128 256; do
  expected+=("/usr/share/icons/hicolor/${size}x${size}/apps/kavrel-zezir.png")
done
# kavrelctl's bash completion, once the source carries one.
if find "$source_dir" \( -path "$source_dir/build*" -o -path "$source_dir/.git" \) -prune -o \
  -type f -path '*completion*' -print |
  grep -q .; then
  expected+=(/usr/share/bash-completion/completions/kavrelctl)
fi
for path in "${expected[@]}"; do
  grep -qxF "$path" "$work/contents" || fail "the package lacks $path"
done
if grep -q '^/usr/local/' "$work/contents"; then fail "the package installs under /usr/local"; fi

field() { dpkg-deb --field "$deb" "$1"; }
[ "$(field Package)" = kavrel-zezir ] || fail "Package is '$(field Package)'"
[ "$(field Version)" = "$version" ] || fail "Version is '$(field Version)', not $version"
[ "$(field Architecture)" = "$(dpkg --print-architecture)" ] ||
  fail "Architecture is '$(field Architecture)'"
maintainer=$(field Maintainer)
[[ "$maintainer" == "KAVREL-Zezir project <"*"@"*">" && "$maintainer" != *localhost* ]] ||
  fail "Maintainer is '$maintainer'"
long=$(field Description | awk 'length($0) > 79 { print }')
[ -z "$long" ] || fail "description lines over 80 columns: $long"
depends=$(field Depends)
echo "Depends: $depends"
for library in libqt6widgets6 libqt6serialport6 libqt6network6 libqt6svg6 libqcustomplot; do
  [[ ", $depends" == *", $library"* ]] || fail "Depends does not name $library"
done

# The programs as installed: stripped, hardened, compressed man pages that man can read, and a
# program that answers from its installed place.
dpkg-deb --extract "$deb" "$work/root"
for program in kavrel-zezir kavrel-sim kavrelctl; do
  binary=$work/root/usr/bin/$program
  file "$binary" | grep -q ', stripped' || fail "$program is not stripped"
  file "$binary" | grep -q 'pie executable' || fail "$program is not position-independent"
  readelf --dynamic "$binary" | grep -Eq '\((FLAGS|FLAGS_1)\).*(BIND_NOW| NOW)' ||
    fail "$program is not bound at start (BIND_NOW)"
  readelf --program-headers "$binary" | grep -q GNU_RELRO || fail "$program has no RELRO"
  symbols=$(readelf --dyn-syms --wide "$binary")
  grep -q '__stack_chk_fail' <<<"$symbols" || fail "$program has no stack protector"
  grep -Eq '__[a-z_]+_chk@' <<<"$symbols" || fail "$program uses no fortified function"
  zcat "$work/root/usr/share/man/man1/$program.1.gz" | grep -q "^\.TH ${program^^} \"1\"" ||
    fail "the man page of $program has no title line"
done
installed_version=$("$work/root/usr/bin/kavrelctl" --version)
[[ "$installed_version" == "kavrelctl $version"* ]] ||
  fail "the packaged kavrelctl says '$installed_version'"

doc=$work/root/usr/share/doc/kavrel-zezir
zcat "$doc/changelog.gz" | head -1 | grep -q "^kavrel-zezir ($version) " ||
  fail "the changelog's last entry is not version $version"
head -1 "$doc/copyright" | grep -q '^Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' ||
  fail "the copyright is not machine-readable"
grep -q '^License: GPL-3+' "$doc/copyright" && grep -q /usr/share/common-licenses/GPL-3 "$doc/copyright" ||
  fail "the copyright does not name GPL-3+ and Debian's copy of it"
for size in 48 64 128 256; do
  file "$work/root/usr/share/icons/hicolor/${size}x${size}/apps/kavrel-zezir.png" |
    grep -q "PNG image data, $size x $size" || fail "the ${size}x$size icon has another size"
done
appstreamcli validate --no-net "$work/root/usr/share/metainfo/org.kavrel_zezir.kavrel_zezir.metainfo.xml" \
  >"$work/appstream" 2>&1 || fail "appstreamcli: $(cat "$work/appstream")"
desktop-file-validate "$work/root/usr/share/applications/kavrel-zezir.desktop" ||
  fail "the desktop entry does not validate"

if ! lintian --fail-on error,warning --display-level '>=warning' "$deb" >"$work/lintian" 2>&1; then
  fail "lintian: $(cat "$work/lintian")"
fi

# Installed, run by an ordinary user from its menu entry and removed (root only).
set +e
bash "$(dirname "$0")/package_install.sh" "$deb"
installed=$?
set -e
if [ "$installed" -ne 0 ] && [ "$installed" -ne 77 ]; then fail "the installed package (above)"; fi

if [ "$failures" -ne 0 ]; then exit 1; fi
echo "package ok: $(basename "$deb")"
