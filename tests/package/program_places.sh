#!/usr/bin/env bash
# Where the window program puts its configuration file and the files nobody asked for, run from
# a bin folder as an installed program is: as the user the tests run as and, when that is root,
# also as the unprivileged user nobody.
#   program_places.sh PROGRAM KAVRELCTL
set -euo pipefail
program=$1
kavrelctl=$2
here=$(dirname "$0")
# shellcheck source=run_and_close.sh
. "$here/run_and_close.sh"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
chmod 755 "$work"
failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

# One case: a fresh prefix with the program in its bin folder, a fresh home and working folder,
# all owned by the user. Arguments: user, case name, file beside ("none", "writable",
# "read-only"), then the program's options.
run_case() {
  local user=$1 name=$2 beside=$3
  shift 3
  local root=$work/$user-$name
  mkdir -p "$root/prefix/bin" "$root/home" "$root/cwd"
  cp "$program" "$root/prefix/bin/kavrel-zezir"
  chmod 755 "$root/prefix/bin/kavrel-zezir"
  if [ "$beside" != none ]; then
    printf '[CONNECTION]\r\nRS232 PORT = 7\r\n' >"$root/prefix/bin/KAVREL-Zezir.ini"
  fi
  local run=()
  if [ "$user" != self ]; then
    chown -R "$user:" "$root/home" "$root/cwd" "$root/prefix"
    run=(setpriv --reuid="$user" --regid="$(id -g "$user")" --clear-groups)
  fi
  # A read-only file beside is root's, as one left by an older install.
  if [ "$beside" = read-only ]; then
    chown root: "$root/prefix/bin/KAVREL-Zezir.ini" 2>/dev/null || true
    chmod 444 "$root/prefix/bin/KAVREL-Zezir.ini"
  fi
  local environment=(HOME="$root/home" PATH=/usr/bin:/bin QT_QPA_PLATFORM=offscreen)
  for variable in XDG_CONFIG_HOME XDG_STATE_HOME; do
    [ -n "${!variable:-}" ] && environment+=("$variable=${!variable}")
  done
  (cd "$root/cwd" && RUN_LOG="$root/output" run_and_close 60 "${run[@]}" env -i \
    "${environment[@]}" "$root/prefix/bin/kavrel-zezir" "$@") || {
    fail "$user/$name: $(cat "$root/output" 2>/dev/null)"
    return
  }
  CASE_ROOT=$root
}

# The configuration file the case wrote: it holds the settings the program saves at close.
written() {
  [ -f "$1" ] && grep -q 'RS232 BAUDRATE' "$1"
}
# What the bin folder holds besides the program.
bin_extras() {
  find "$CASE_ROOT/prefix/bin" -mindepth 1 ! -name kavrel-zezir ! -name KAVREL-Zezir.ini -printf '%f '
}

check_user() {
  local user=$1 privileged=$2
  local config=home/.config/KAVREL-Zezir/KAVREL-Zezir.ini
  local state=home/.local/state/KAVREL-Zezir

  if run_case "$user" installed none; then
    written "$CASE_ROOT/$config" || fail "$user/installed: no configuration in ~/.config/KAVREL-Zezir"
    [ ! -e "$CASE_ROOT/prefix/bin/KAVREL-Zezir.ini" ] ||
      fail "$user/installed: a configuration file was created in the bin folder"
    [ -z "$(bin_extras)" ] || fail "$user/installed: the bin folder got $(bin_extras)"
    [ -d "$CASE_ROOT/$state" ] || fail "$user/installed: no state folder $state"
    local top
    top=$(find "$CASE_ROOT/home" -mindepth 1 -maxdepth 1 ! -name .config ! -name .local -printf '%f ')
    [ -z "$top" ] || fail "$user/installed: the home folder got $top"
    [ -f "$CASE_ROOT/cwd/twiddle_float_128.h" ] ||
      fail "$user/installed: the twiddle tables are not in the working folder"
  fi

  if run_case "$user" portable writable; then
    written "$CASE_ROOT/prefix/bin/KAVREL-Zezir.ini" ||
      fail "$user/portable: the file beside the program was not the one used"
    grep -q 'RS232 PORT = 7' "$CASE_ROOT/prefix/bin/KAVREL-Zezir.ini" ||
      fail "$user/portable: the file beside the program was not read"
    [ ! -e "$CASE_ROOT/$config" ] || fail "$user/portable: a second file in ~/.config"
  fi

  if run_case "$user" read-only read-only; then
    if [ "$privileged" = yes ]; then
      # Root may write any file: the file beside is in use, as the rule says, and nothing new.
      written "$CASE_ROOT/prefix/bin/KAVREL-Zezir.ini" ||
        fail "$user/read-only: root did not use the file beside the program"
    else
      written "$CASE_ROOT/$config" ||
        fail "$user/read-only: a file beside that cannot be written was not passed over"
      ! written "$CASE_ROOT/prefix/bin/KAVREL-Zezir.ini" ||
        fail "$user/read-only: the read-only file was written"
    fi
  fi

  if run_case "$user" option writable --config "$work/$user-option/cwd/chosen.ini"; then
    written "$CASE_ROOT/cwd/chosen.ini" || fail "$user/option: --config FILE was not written"
    ! written "$CASE_ROOT/prefix/bin/KAVREL-Zezir.ini" ||
      fail "$user/option: the file beside was written despite --config"
    [ ! -e "$CASE_ROOT/$config" ] || fail "$user/option: a file in ~/.config despite --config"
  fi

  if XDG_CONFIG_HOME=$work/$user-xdg/home/settings run_case "$user" xdg none; then
    written "$CASE_ROOT/home/settings/KAVREL-Zezir/KAVREL-Zezir.ini" ||
      fail "$user/xdg: \$XDG_CONFIG_HOME was not followed"
    [ ! -e "$CASE_ROOT/$config" ] || fail "$user/xdg: a file in ~/.config despite \$XDG_CONFIG_HOME"
  fi

  # A parameter file named relative to where the program was started, as a shell passes it.
  mkdir -p "$work/$user-menu-file/cwd"
  "$kavrelctl" params defaults -o "$work/$user-menu-file/cwd/para.ini" >/dev/null
  if run_case "$user" menu-file none --work-in-state-dir para.ini; then
    grep -qF "\"$CASE_ROOT/cwd/para.ini\"" "$CASE_ROOT/$config" ||
      fail "$user/menu-file: para.ini was not opened from the start folder"
  fi

  if run_case "$user" menu none --work-in-state-dir; then
    [ -f "$CASE_ROOT/$state/twiddle_float_128.h" ] && [ -f "$CASE_ROOT/$state/twiddle_float_64.h" ] ||
      fail "$user/menu: the twiddle tables are not in $state"
    [ -z "$(find "$CASE_ROOT/cwd" -mindepth 1 -printf '%f ')" ] ||
      fail "$user/menu: the start folder got $(find "$CASE_ROOT/cwd" -mindepth 1 -printf '%f ')"
  fi
}

if [ "$(id -u)" -eq 0 ]; then
  check_user self yes
  if command -v setpriv >/dev/null && id nobody >/dev/null 2>&1; then
    check_user nobody no
  else
    fail "running as root, but setpriv or the user nobody is missing for the unprivileged runs"
  fi
else
  echo "not root: the runs as root are left out"
  check_user self no
fi

if [ "$failures" -ne 0 ]; then exit 1; fi
echo "program places ok"
