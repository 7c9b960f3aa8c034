#!/usr/bin/env bash
# Builds the benchmark programs of the default preset where needed, runs every *_bench program
# in the build's bin/ and writes docs/BENCHMARKS.md from the FIGURE lines they print
# (bench/figure_line.h gives the form). Usage: bash bench/run_all.sh
#
# KAVREL_BUILD_DIR (default: build/, the default preset's folder) runs the programs of another
# build folder; the report names the folder and the exact command.
set -euo pipefail

repo="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$repo"
build="${KAVREL_BUILD_DIR:-build}"
report="docs/BENCHMARKS.md"
command_line="bash bench/run_all.sh"
[[ -n "${KAVREL_BUILD_DIR:-}" ]] && command_line="KAVREL_BUILD_DIR=$build $command_line"

# Figures of the window's acquisition and start-up, each under its name or as <name>.<page> or
# <name>_<page>; they appear in their own section as soon as a bench program prints them.
later_figures=(
  "video_tcp_cycles|video cycles per second over TCP on each display page"
  "video_tcp_redraws|redraws per second of the display meanwhile"
  "video_tcp_cpu|CPU of the window process meanwhile"
  "video_serial_cycles|video cycles per second over the paced serial line, against the wire limit"
  "draw_median|drawing time per redraw of each display page, median"
  "draw_p99|drawing time per redraw of each display page, 99th percentile"
  "startup|start-up time until the main window shows"
)

# Window benchmarks draw without a screen, with a runtime directory of their own so Qt has
# nothing to say about a missing one.
export QT_QPA_PLATFORM="${QT_QPA_PLATFORM:-offscreen}"
own_runtime_dir=""
if [[ -z "${XDG_RUNTIME_DIR:-}" ]]; then
  own_runtime_dir="$(mktemp -d)"
  export XDG_RUNTIME_DIR="$own_runtime_dir"
fi

# ---- build ----------------------------------------------------------------------------------
if [[ ! -f "$build/CMakeCache.txt" ]]; then
  if [[ "$build" == "build" ]]; then
    cmake --preset default
  else
    cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
  fi
fi
known_targets="$(cmake --build "$build" --target help)"
targets=()
for source in bench/*_bench.cpp; do
  name="$(basename "$source" .cpp)"
  # Google Benchmark programs exist only where the library is installed.
  if grep -Eq "(^|\.\.\. )$name(:| |$)" <<<"$known_targets"; then
    targets+=("$name")
  fi
done
if ((${#targets[@]} > 0)); then
  cmake --build "$build" -j "$(nproc)" --target "${targets[@]}"
fi

# ---- run ------------------------------------------------------------------------------------
logs="$build/bench-logs"
mkdir -p "$logs"
load_before="$(cut -d' ' -f1-3 /proc/loadavg)"
programs=()
for program in "$build"/bin/*_bench; do
  [[ -x "$program" ]] && programs+=("$program")
done
if ((${#programs[@]} == 0)); then
  echo "run_all.sh: no *_bench program in $build/bin" >&2
  exit 1
fi

figures="$logs/figures.txt" # program <tab> FIGURE line
trap 'rm -f "$report.tmp"; [[ -z "$own_runtime_dir" ]] || rm -rf "$own_runtime_dir"' EXIT
status_rows="$logs/programs.txt" # label <tab> exit status <tab> FIGURE lines <tab> seconds <tab> log
: >"$figures"
: >"$status_rows"
failed=0
run_program() { # $1: label in the report, $2: name of its logs, then the command line
  local label="$1" log="$logs/$2"
  shift 2
  echo "== $label" >&2
  local start status seconds count
  start=$(date +%s.%N)
  set +e
  "$@" >"$log.out" 2>"$log.err" </dev/null
  status=$?
  set -e
  seconds=$(awk -v a="$start" -v b="$(date +%s.%N)" 'BEGIN { printf "%.1f", b - a }')
  cat "$log.out" >&2
  count=$(grep -c '^FIGURE ' "$log.out" || true)
  grep '^FIGURE ' "$log.out" | sed "s/^/$label\t/" >>"$figures" || true
  printf '%s\t%s\t%s\t%s\t%s\n' "$label" "$status" "$count" "$seconds" "$log" >>"$status_rows"
  ((status == 0)) || failed=1
}
for program in "${programs[@]}"; do
  name="$(basename "$program")"
  run_program "$name" "$name" "$program"
done
# The window benchmarks once more under a real X server, their figures named with _xvfb: the
# offscreen platform paints into memory only, while an X server also takes every picture the
# window flushes, as a desktop does.
if command -v xvfb-run >/dev/null; then
  for program in "${programs[@]}"; do
    name="$(basename "$program")"
    case "$name" in
      video_cycle_bench | drawing_bench)
        run_program "$name (Xvfb)" "$name-xvfb" env KAVREL_FIGURE_SUFFIX=_xvfb QT_QPA_PLATFORM=xcb \
          xvfb-run -a -s "-screen 0 1280x800x24" "$program"
        ;;
    esac
  done
fi
load_after="$(cut -d' ' -f1-3 /proc/loadavg)"

# ---- machine --------------------------------------------------------------------------------
cpu_model="$(awk -F': ' '/^model name/ { print $2; exit }' /proc/cpuinfo)"
[[ -n "$cpu_model" ]] || cpu_model="$(uname -m)"
memory="$(awk '/^MemTotal/ { printf "%.1f GiB", $2 / 1048576 }' /proc/meminfo)"
compiler_path="$(sed -n 's/^CMAKE_CXX_COMPILER:[A-Z]*=//p' "$build/CMakeCache.txt")"
compiler="$("${compiler_path:-c++}" --version 2>/dev/null | head -n 1)"
build_type="$(sed -n 's/^CMAKE_BUILD_TYPE:[A-Z]*=//p' "$build/CMakeCache.txt")"
revision="$(git rev-parse --short HEAD 2>/dev/null || echo unknown)"
if [[ -n "$(git status --porcelain 2>/dev/null)" ]]; then revision="$revision with local changes"; fi

# ---- report ---------------------------------------------------------------------------------
later_prefixes="$(printf '%s\n' "${later_figures[@]}" | cut -d'|' -f1 | paste -sd' ')"

# One table row per FIGURE line: value, reference, value/reference and whether a goal is met.
figure_rows() { # $1: "main" for the figures of today, "later" for those of later_figures
  awk -F'\t' -v which="$1" -v prefixes="$later_prefixes" '
    function number(x) { return (x >= 1000 || x <= -1000) ? sprintf("%.0f", x) : sprintf("%.4g", x) }
    {
      split($2, f, " ")
      name = f[2]; value = f[3]; unit = f[4]; reference = f[5]
      description = $2
      for (i = 1; i <= 5; ++i) sub(/^[^ ]+ /, "", description)
      later = 0
      n = split(prefixes, p, " ")
      for (i = 1; i <= n; ++i)
        if (name == p[i] || index(name, p[i] ".") == 1 || index(name, p[i] "_") == 1) later = 1
      if ((which == "later") != later) next

      goal = "-"; ratio = "-"; shown = reference
      if (reference ~ /^(<=|>=)/) {
        bound = substr(reference, 3) + 0
        shown = substr(reference, 1, 2) " " number(bound) " " unit
        met = substr(reference, 1, 2) == "<=" ? (value + 0 <= bound) : (value + 0 >= bound)
        goal = met ? "met" : "**missed**"
        if (bound != 0) ratio = sprintf("%.2f", value / bound)
      } else if (reference != "-") {
        shown = number(reference) " " unit
        if (reference + 0 != 0) ratio = sprintf("%.2f", value / reference)
      }
      gsub(/\|/, "\\|", description)
      printf "| %s | `%s` | %s %s | %s | %s | %s | %s |\n", \
        $1, name, number(value), unit, shown, ratio, goal, description
    }' "$figures"
}

{
  echo "# Benchmark figures"
  echo
  echo "Written by \`$command_line\` from the FIGURE lines the benchmark programs print; run the"
  echo "command again rather than editing this file. Ratio is value / reference; a goal (<= or >=)"
  echo "is met or missed, a plain reference is there to compare with."
  echo
  echo "## Machine and run"
  echo
  echo "| | |"
  echo "|---|---|"
  echo "| Date | $(date -u '+%Y-%m-%d %H:%M UTC') |"
  echo "| Command | \`$command_line\` (in the repository's root) |"
  echo "| Revision | $revision |"
  echo "| Build | \`$build\`, $build_type |"
  echo "| CPU | $cpu_model, $(nproc) cores available |"
  echo "| Memory | $memory |"
  echo "| Kernel | $(uname -sr) |"
  echo "| Compiler | $compiler |"
  echo "| Load average (1, 5, 15 min) | $load_before before, $load_after after |"
  echo
  if awk -v load="${load_before%% *}" -v cores="$(nproc)" 'BEGIN { exit !(load > cores) }'; then
    echo "The machine was busy with other work during the run (load above its core count): the"
    echo "times below are upper bounds, the rates lower bounds."
    echo
  fi
  echo "## Figures"
  echo
  echo "| Program | Figure | Value | Reference | Ratio | Goal | What |"
  echo "|---|---|---|---|---|---|---|"
  figure_rows main
  echo
  echo "## Acquisition and start-up figures"
  echo
  echo "Bench programs that print FIGURE lines under these names (or as <name>.<page> or"
  echo "<name>_<page>) are listed here by the same command as soon as they exist."
  echo
  echo "| Figure | Name | Measured |"
  echo "|---|---|---|"
  for entry in "${later_figures[@]}"; do
    prefix="${entry%%|*}"
    what="${entry#*|}"
    if awk -F'\t' -v p="$prefix" '{ split($2, f, " ") } f[2] == p || index(f[2], p ".") == 1 || index(f[2], p "_") == 1 { found = 1 }
         END { exit !found }' "$figures"; then
      measured="below"
    else
      measured="not yet: no bench program prints it"
    fi
    echo "| $what | \`$prefix\` | $measured |"
  done
  if [[ -n "$(figure_rows later)" ]]; then
    echo
    echo "| Program | Figure | Value | Reference | Ratio | Goal | What |"
    echo "|---|---|---|---|---|---|---|"
    figure_rows later
  fi
  echo
  echo "## Measured by hand"
  echo
  echo "Profiles of where the window's time goes are in [PROFILES.md](PROFILES.md), kept by hand"
  echo "with the commands that give them."
  echo
  echo "## Programs"
  echo
  echo "| Program | Exit status | FIGURE lines | Wall time |"
  echo "|---|---|---|---|"
  while IFS=$'\t' read -r name status count seconds log; do
    echo "| $name | $status | $count | $seconds s |"
  done <"$status_rows"
  echo
  echo "## Output of each program"
  while IFS=$'\t' read -r name status count seconds log; do
    echo
    echo "### $name"
    echo
    echo '```'
    grep -v '^FIGURE ' "$log.out" || true
    # The offscreen platform's notice about window size hints says nothing about the figures.
    grep -v 'does not support propagateSizeHints' "$log.err" || true
    echo '```'
  done <"$status_rows"
} >"$report.tmp"
mv "$report.tmp" "$report"
echo "wrote $report" >&2
exit "$failed"
