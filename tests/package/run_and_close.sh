# Sourced by the tests that start the window program and close it as a user would: the program
# runs offscreen, and SIGTERM, sent once it has set up its handler, closes the window as its close
# box does (configuration written, link closed).

# The program's signal handler is in place once the kernel lists SIGTERM among its caught signals.
handles_sigterm() {
  local caught
  caught=$(awk '/^SigCgt:/ { print $2 }' "/proc/$1/status" 2>/dev/null) || return 1
  [ -n "$caught" ] && (((0x$caught >> 14) & 1))
}

# run_and_close SECONDS COMMAND...: starts COMMAND, closes it once it is up, and fails when it does
# not come up in time or does not end on its own after the close.
run_and_close() {
  local limit=$1
  shift
  "$@" </dev/null >"${RUN_LOG:-/dev/null}" 2>&1 &
  local pid=$!
  local tenths=$((limit * 10))
  while ! handles_sigterm "$pid"; do
    if ! kill -0 "$pid" 2>/dev/null || [ "$tenths" -le 0 ]; then
      kill -KILL "$pid" 2>/dev/null || true
      wait "$pid" 2>/dev/null || true
      echo "the program did not come up: $*"
      return 1
    fi
    tenths=$((tenths - 1))
    sleep 0.1
  done
  kill -TERM "$pid"
  tenths=$((limit * 10))
  while kill -0 "$pid" 2>/dev/null; do
    if [ "$tenths" -le 0 ]; then
      kill -KILL "$pid" 2>/dev/null || true
      echo "the program did not end when closed: $*"
      return 1
    fi
    tenths=$((tenths - 1))
    sleep 0.1
  done
  wait "$pid"
}
