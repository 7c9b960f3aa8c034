#!/usr/bin/env bash
# What kavrelctl, run as an unprivileged user (nobody), says on standard error of a serial device
# that does not open: the device, the reason and the mend, beside the line with the open error
# text; standard output, which carries results only, stays empty.
# Needs root to set the pseudo-terminals up; elsewhere it reports itself skipped (exit 77).
#   serial_open_reasons.sh KAVRELCTL
set -euo pipefail
kavrelctl=$1

if [ "$(id -u)" -ne 0 ] || ! command -v setpriv >/dev/null || ! id nobody >/dev/null 2>&1; then
  echo "skipped: needs root, setpriv and the user nobody"
  exit 77
fi

work=$(mktemp -d)
holder=
cleanup() {
  if [ -n "$holder" ]; then kill "$holder" 2>/dev/null || true; wait "$holder" 2>/dev/null || true; fi
  rm -rf "$work"
}
trap cleanup EXIT
failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

# A pseudo-terminal, named in $device, held open on its master side until close_terminal; with
# "exclusive" its slave stays open in the kernel's exclusive mode, as a program using the port
# has it.
open_terminal() {
  rm -f "$work/name"
  python3 - "$1" "$work/name" >/dev/null 2>&1 <<'PY' &
import fcntl, os, pty, sys, termios, time
master, slave = pty.openpty()
name = os.ttyname(slave)
if sys.argv[1] == "exclusive":
    fcntl.ioctl(slave, termios.TIOCEXCL)
else:
    os.close(slave)
with open(sys.argv[2] + ".tmp", "w") as out:
    out.write(name)
os.rename(sys.argv[2] + ".tmp", sys.argv[2])
time.sleep(120)
PY
  holder=$!
  for _ in $(seq 100); do
    [ -f "$work/name" ] && break
    sleep 0.05
  done
  device=$(cat "$work/name")
}
close_terminal() {
  kill "$holder" 2>/dev/null || true
  wait "$holder" 2>/dev/null || true
  holder=
}

# A group nobody is not in, for the device that the group may open.
group=dialout
getent group "$group" >/dev/null || group=tty

as_nobody() {
  setpriv --reuid=nobody --regid="$(id -g nobody)" --clear-groups "$kavrelctl" identify \
    --serial "$1" >"$work/out" 2>"$work/err" && return 1
  return 0
}

# case: name, how the terminal is set up, status text, reason text (DEVICE stands for the device)
check() {
  local name=$1 device=$2 status=$3 reason=$4
  reason=${reason//DEVICE/$device}
  if ! as_nobody "$device"; then
    fail "$name: kavrelctl succeeded"
    return
  fi
  [ ! -s "$work/out" ] || fail "$name: standard output is not empty: $(cat "$work/out")"
  grep -qxF "kavrelctl: cannot open $device at 115200 bit/s: $status" "$work/err" ||
    fail "$name: standard error lacks the open error '$status'; it says: $(cat "$work/err")"
  grep -qxF "kavrelctl: $reason" "$work/err" ||
    fail "$name: standard error lacks 'kavrelctl: $reason'; it says: $(cat "$work/err")"
}

open_terminal plain
chown root:root "$device" && chmod 600 "$device"
check "mode 600, owned by root" "$device" "Cannot open port" \
  "DEVICE: permission denied (mode 600): only its owner root may open it; its group root may not."
chgrp "$group" "$device" && chmod 660 "$device"
check "mode 660, a group of its own" "$device" "Cannot open port" \
  "DEVICE: permission denied: it belongs to group $group; join it with: sudo usermod -aG $group nobody (then log out and in again)."
close_terminal

check "no such device" /dev/kavrel-no-such-device "No serial port found" \
  "DEVICE: no such device (is the adapter plugged in?)."

open_terminal exclusive
chmod 666 "$device"
check "held by another program" "$device" "Cannot open port" \
  "DEVICE: in use by another program; close that program first."
close_terminal

if [ "$failures" -ne 0 ]; then exit 1; fi
echo "serial open reasons ok"
