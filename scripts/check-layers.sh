#!/usr/bin/env bash
# Fails, naming the file and the include, when an include points against the layers:
#   src/core   no Qt at all, nothing above core
#   src/link   Qt Core, Network and SerialPort; core below it; no widgets, nothing above link
#   src/window Qt Widgets, QCustomPlot, Qt SVG; link and core below it; never app
#   sim        core, POSIX and Qt Core (its command line; kavrel_sim_core links no Qt, so its
#              build refuses a Qt include); cli: link and core
# A Qt include <QName> is judged by the Qt module folder that holds the header QName.
set -uo pipefail
root="${1:-$(cd "$(dirname "$0")/.." && pwd)}"
qt_include="${QT_INCLUDE_DIR:-$(qmake6 -query QT_INSTALL_HEADERS 2>/dev/null || echo /usr/include/x86_64-linux-gnu/qt6)}"

# allowed <layer> <qt modules, blank-separated, or "-" for none> <project layers it may include>
rules=(
  "src/core|-|core"
  "src/link|QtCore QtNetwork QtSerialPort|core link"
  "src/window|QtCore QtGui QtWidgets QtNetwork QtSerialPort QtPrintSupport QtSvg qcustomplot|core link window ui"
  "src/app|QtCore QtGui QtWidgets QtNetwork QtSerialPort|core link window app"
  "sim|QtCore|core sim"
  "cli|QtCore QtNetwork QtSerialPort|core link cli"
)

declare -A module_cache
qt_module_of() {
  local header="$1" dir
  if [ -n "${module_cache[$header]+set}" ]; then echo "${module_cache[$header]}"; return; fi
  case "$header" in
    qcustomplot.h) echo qcustomplot; return ;;
    Qt*/*) echo "${header%%/*}"; return ;;
  esac
  for dir in "$qt_include"/Qt*/; do
    if [ -e "$dir$header" ]; then basename "$dir"; return; fi
  done
  echo ""
}
remember_module() { module_cache[$1]=$(qt_module_of "$1"); }

failures=0
for rule in "${rules[@]}"; do
  IFS='|' read -r folder modules layers <<<"$rule"
  [ -d "$root/$folder" ] || continue
  while IFS= read -r hit; do
    file="${hit%%:*}"; rest="${hit#*:}"; line="${rest%%:*}"; text="${rest#*:}"
    rel="${file#"$root"/}"
    if [[ "$text" =~ \#include[[:space:]]*\<([^>]+)\> ]]; then
      header="${BASH_REMATCH[1]}"
      [ -n "${module_cache[$header]+set}" ] || remember_module "$header"
      module="${module_cache[$header]}"
      [ -z "$module" ] && continue
      if [[ " $modules " != *" $module "* ]]; then
        echo "$rel:$line: includes <$header> ($module), which $folder must not use"
        failures=$((failures + 1))
      fi
    elif [[ "$text" =~ \#include[[:space:]]*\"([^\"]+)\" ]]; then
      header="${BASH_REMATCH[1]}"
      case "$header" in
        qcustomplot.h) layer=qcustomplot ;;
        ui_*.h) layer=ui ;;
        */*) layer="${header%%/*}" ;;
        *) continue ;;
      esac
      if [ "$layer" = qcustomplot ]; then
        [[ " $modules " == *" qcustomplot "* ]] && continue
        echo "$rel:$line: includes \"$header\", which $folder must not use"
        failures=$((failures + 1))
        continue
      fi
      case "$layer" in core|link|window|app|ui|sim|cli) ;; *) continue ;; esac
      if [[ " $layers " != *" $layer "* ]]; then
        echo "$rel:$line: includes \"$header\" from $layer, above or beside $folder"
        failures=$((failures + 1))
      fi
    fi
  done < <(grep -rnE '^[[:space:]]*#[[:space:]]*include' --include='*.h' --include='*.cpp' "$root/$folder")
done

if [ "$failures" -ne 0 ]; then
  echo "layer check: $failures include(s) against the layers"
  exit 1
fi
echo "layer check: every include points downwards"
