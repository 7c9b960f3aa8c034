#!/usr/bin/env bash
# Renews the man pages in packaging/man/ from the programs' --help, with help2man. The hand-written
# parts (name line, files, see also) are in packaging/man/*.h2m; kavrelctl's page also gets every
# verb's own --help.
#   bash scripts/man-pages.sh                 build the programs, then rewrite packaging/man/*.1
#   bash scripts/man-pages.sh --check BINDIR  fail when a kept page differs from what the programs
#                                             in BINDIR give (the month in the title line aside)
set -euo pipefail
cd "$(dirname "$0")/.."
source_dir=$PWD

check=false
if [ "${1:-}" = "--check" ]; then
  check=true
  bin_dir=$(cd "${2:?usage: man-pages.sh --check BINDIR}" && pwd)
else
  bash scripts/install-deps.sh
  cmake --preset default >/dev/null
  cmake --build --preset default -j "$(nproc)" --target kavrel-zezir kavrel-sim kavrelctl
  bin_dir=$source_dir/build/bin
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# On PATH, the programs see their bare names as argv[0], and so print them in their usage lines.
export PATH="$bin_dir:$PATH"
export LC_ALL=C.UTF-8
unset DISPLAY WAYLAND_DISPLAY

# One section per verb, its --help kept line for line; roff's escape character and lines that
# would start a request are made plain text.
verb_sections() {
  echo "[VERBS]"
  kavrelctl --help | sed -n "s/^  \([a-z][a-z-]*\) .*/\1/p" | while read -r verb; do
    echo ".SS $verb"
    echo ".nf"
    kavrelctl "$verb" --help | sed -e 's/\\/\\e/g' -e "s/^[.']/\\\\\\&&/"
    echo ".fi"
  done
}

render() {
  local program=$1 output=$2
  local includes=(--include "$source_dir/packaging/man/$program.h2m")
  if [ "$program" = kavrelctl ]; then
    verb_sections >"$work/verbs.h2m"
    includes+=(--include "$work/verbs.h2m")
  fi
  local version
  version=$("$program" --version | awk 'NR == 1 { print $2 }')
  help2man --no-info --section=1 --manual="User Commands" --version-string="$version" \
    "${includes[@]}" --output="$output" "$program"
}

# Comments name help2man's version and the title line the month: neither is a difference.
comparable() {
  sed -e '/^\.\\"/d' -e 's/^\(\.TH [^ ]* "1"\) "[^"]*"/\1 ""/' "$1"
}

status=0
for program in kavrel-zezir kavrel-sim kavrelctl; do
  kept=$source_dir/packaging/man/$program.1
  render "$program" "$work/$program.1"
  # A page whose text is unchanged keeps its month, so renewing makes no needless change.
  if [ -f "$kept" ] && diff -q <(comparable "$kept") <(comparable "$work/$program.1") >/dev/null; then
    continue
  fi
  if $check; then
    diff -u <(comparable "$kept" 2>/dev/null) <(comparable "$work/$program.1") || true
    echo "packaging/man/$program.1 is stale: run bash scripts/man-pages.sh" >&2
    status=1
  else
    cp "$work/$program.1" "$kept"
    echo "wrote packaging/man/$program.1"
  fi
done
exit $status
