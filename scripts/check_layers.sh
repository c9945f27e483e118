#!/usr/bin/env bash
# Fails on an include that runs from a lower floor up into a higher one, or sideways into a
# subsystem that the including one may not use. The floors, from the ground up:
#   base -> seams -> subsystems -> app/core -> app/qt -> tools
# Each line below names a folder and the folders it may include besides itself.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)

declare -A allowed=(
  [base]=""
  [seams]="base"
  [i18n]="base seams"
  [layout]="base seams"
  [settings]="base seams layout"
  [nmea]="base seams i18n"
  [tmc]="base seams i18n settings"
  [link]="base seams i18n settings nmea tmc"
  [instruments]="base seams i18n settings nmea"
  [online]="base seams i18n settings"
  [winproc]="base seams nmea"
  [recording]="base seams nmea"
  [app/core]="base seams i18n layout settings nmea tmc link instruments online winproc recording"
  [app/qt]="base seams i18n layout settings nmea tmc link instruments online winproc recording app/core"
  [tools/replay]="base seams i18n layout settings nmea tmc link instruments online winproc recording app/core"
  [tools/sim]="base seams i18n settings nmea tmc recording"
)

# The folder an include path or a file belongs to: its first part, two for app/ and tools/.
folder_of() {
  local path=$1
  case $path in
    app/* | tools/*) echo "${path%%/*}/$(echo "$path" | cut -d/ -f2)" ;;
    *) echo "${path%%/*}" ;;
  esac
}

status=0
for from in "${!allowed[@]}"; do
  [[ -d "$root/$from" ]] || continue
  while IFS= read -r hit; do
    file=${hit%%:*}
    target=$(sed -E 's/.*#include "([^"]+)".*/\1/' <<<"${hit#*:}")
    [[ $target == */* ]] || continue
    to=$(folder_of "$target")
    [[ $to == "$from" ]] && continue
    if [[ " ${allowed[$from]} " != *" $to "* ]]; then
      echo "upward or sideways include: ${file#"$root"/} includes $target ($from may not use $to)"
      status=1
    fi
  done < <(grep -rHn --include='*.h' --include='*.cpp' '^#include "' "$root/$from" || true)
done
if [[ $status -eq 0 ]]; then echo "layers: every include runs downward"; fi
exit $status
