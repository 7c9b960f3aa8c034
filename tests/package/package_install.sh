#!/usr/bin/env bash
# Installs the package with apt, runs the window program as an ordinary user (nobody, with a home
# folder of its own) by the command line of its menu entry, closes it, and removes the package
# again: the program leaves nothing in the home folder's top level but the XDG folders, nothing
# in /usr, and apt remove leaves nothing of the package behind.
#   package_install.sh DEB
# Needs root and a system without the package; otherwise it reports itself skipped (exit 77).
set -euo pipefail
deb=$(realpath "$1")
here=$(dirname "$0")
# shellcheck source=run_and_close.sh
. "$here/run_and_close.sh"

if [ "$(id -u)" -ne 0 ] || ! command -v setpriv >/dev/null; then
  echo "skipped: installing the package needs root and setpriv"
  exit 77
fi
if dpkg-query -W -f='${Status}' kavrel-zezir 2>/dev/null | grep -q 'installed\|config-files'; then
  echo "skipped: kavrel-zezir is on this system already"
  exit 77
fi

work=$(mktemp -d)
trap 'apt-get remove -y -q kavrel-zezir >/dev/null 2>&1 || true; rm -rf "$work"' EXIT
chmod 755 "$work"
failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

export DEBIAN_FRONTEND=noninteractive
apt-get install -y -q --no-install-recommends "$deb" >"$work/install.log" 2>&1 || {
  cat "$work/install.log"
  exit 1
}
dpkg-deb --contents "$deb" | awk '$1 !~ /^d/ { print $NF }' | sed 's|^\./|/|' >"$work/files"

# The menu entry's command, without its field codes, as a launcher runs it: in the home folder.
command_line=$(sed -n 's/^Exec=//p' /usr/share/applications/kavrel-zezir.desktop | sed 's/ %[fFuU]//g')
read -r -a command <<<"$command_line"
home=$work/home
mkdir -p "$home"
chown nobody: "$home"
sleep 1
touch "$work/before-run"
(cd "$home" && RUN_LOG=$work/run.log run_and_close 60 setpriv --reuid=nobody \
  --regid="$(id -g nobody)" --clear-groups env -i HOME="$home" PATH=/usr/bin:/bin \
  QT_QPA_PLATFORM=offscreen "${command[@]}") || fail "the program did not run: $(cat "$work/run.log")"

top=$(find "$home" -mindepth 1 -maxdepth 1 ! -name .config ! -name .local ! -name .cache -printf '%f ')
[ -z "$top" ] || fail "the home folder's top level got: $top"
[ -f "$home/.config/KAVREL-Zezir/KAVREL-Zezir.ini" ] || fail "no configuration in ~/.config"
[ -f "$home/.local/state/KAVREL-Zezir/twiddle_float_128.h" ] ||
  fail "the twiddle tables are not in ~/.local/state/KAVREL-Zezir"
echo "the run left in the home folder:"
(cd "$home" && find . -mindepth 1 | sort)
changed=$(find /usr -newer "$work/before-run" ! -type d 2>/dev/null | head -20)
[ -z "$changed" ] || fail "the run wrote in /usr: $changed"

apt-get remove -y -q kavrel-zezir >"$work/remove.log" 2>&1 || fail "apt remove: $(cat "$work/remove.log")"
if dpkg-query -W -f='${Status}' kavrel-zezir 2>/dev/null | grep -q 'installed\|config-files'; then
  fail "dpkg still knows kavrel-zezir after apt remove: $(dpkg-query -W -f='${Status}' kavrel-zezir)"
fi
while read -r path; do
  [ ! -e "$path" ] || fail "apt remove left $path"
done <"$work/files"
for folder in /usr/share/doc/kavrel-zezir; do
  [ ! -e "$folder" ] || fail "apt remove left $folder"
done

if [ "$failures" -ne 0 ]; then exit 1; fi
echo "package install ok"
