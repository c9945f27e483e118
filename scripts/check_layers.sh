#!/usr/bin/env bash
# Fails on an include that runs from a lower floor up into a higher one, or sideways into a
# subsystem that the including one may not use. The floors, from the ground up:
#   base -> seams -> subsystems -> app/core -> app/qt -> tools
# and within app/qt: art -> window -> dialogs, platform -> the program in app/qt itself.
# Each line below names a folder and the folders it may include besides itself. The tests,
# benchmarks and fuzzers follow rules of their own, further down.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)

qt_roles="app/qt/art app/qt/window app/qt/dialogs app/qt/platform"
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
  [app/qt/art]="base"
  [app/qt/window]="base seams i18n layout instruments app/qt/art"
  [app/qt/dialogs]="base seams app/qt/window"
  [app/qt/platform]="base seams app/qt/window"
  [app/qt]="base seams i18n layout settings nmea tmc link instruments online winproc recording app/core $qt_roles"
  [tools/replay]="base seams i18n layout settings nmea tmc link instruments online winproc recording app/core"
  [tools/sim]="base seams i18n settings nmea tmc recording"
)

# The tests, benchmarks and fuzzers are held to what they build against. tests/<folder> may use
# what <folder> may use, <folder> itself and tests/support ("support/..."); a test folder whose
# tests drive their folder through more of the program names what more it needs here.
declare -A test_extra=(
  [tests/app/core]="app/qt/window app/qt/platform" # the conductor and the start-up on the real window
  [tests/nmea]="app/core tools/replay"           # the labels and the ladder in real passes and in the replay
  [tests/link]="app/core"                        # the acquisition against a receiver plugged in while it runs
  [tests/winproc]="app/core"                     # power events on the running acquisition
  [tests/recording]="tools/replay"               # the track of a replayed recording
  [tests/tools/sim]="link app/core tools/replay" # the program's port, acquisition and replay on the simulator
)
# Any test or benchmark may use the serial line's test double, though it lives in link/.
test_doubles=" link/scripted_serial_port.h "
# tests/support serves every test folder: everything up to app/core, and app/qt only in a file
# that uses Qt itself. The benchmarks measure the program: everything up to app/qt, no tools.
# A fuzzer is built from one subsystem's sources: the subsystems and below, and the
# conductor's pass steps for the decoding pass.
support_may="${allowed[app/core]} app/core"
bench_may="${allowed[app/qt]} app/qt"
fuzz_may="${allowed[app/core]} app/core"

# Sets folder to the folder an include path or a file belongs to: its first part, two for app/
# and tools/, three for the folders in app/qt.
folder_of() {
  case $1 in
    app/qt/*/*) local rest=${1#app/qt/}; folder=app/qt/${rest%%/*} ;;
    app/*/* | tools/*/*) local rest=${1#*/}; folder=${1%%/*}/${rest%%/*} ;;
    *) folder=${1%%/*} ;;
  esac
}

# Sets from and may for a file: the folder it counts as and the folders it may use besides it.
rules_for() {
  local rel=${1#"$root"/}
  case $rel in
    tests/*)
      folder_of "${rel#tests/}"
      from=tests/$folder
      if [[ $folder == support ]]; then
        may=$support_may
        if grep -q '^#include <Q' "$1"; then may+=" app/qt $qt_roles"; fi
      else
        may="${allowed[$folder]-} $folder tests/support ${test_extra[$from]-}"
      fi
      ;;
    bench/*) from=bench may=$bench_may ;;
    fuzz/*) from=fuzz may=$fuzz_may ;;
    *) folder_of "$rel"; from=$folder may=${allowed[$folder]-} ;;
  esac
}

dirs=()
for dir in "${!allowed[@]}" tests bench fuzz; do
  [[ $dir == app/qt/* ]] && continue  # searched with app/qt
  if [[ -d "$root/$dir" ]]; then dirs+=("$root/$dir"); fi
done

status=0
file_seen=
while IFS= read -r hit; do
  file=${hit%%:*}
  [[ $file == "$file_seen" ]] || { rules_for "$file"; file_seen=$file; }
  [[ ${hit#*:} =~ ^#include\ \"([^\"]+)\" ]] || continue
  target=${BASH_REMATCH[1]}
  [[ $target == */* ]] || continue
  folder_of "$target"
  to=$folder
  [[ $from == tests/* && $to == support ]] && to=tests/support
  [[ $to == "$from" ]] && continue
  [[ $from == tests/* || $from == bench ]] && [[ $test_doubles == *" $target "* ]] && continue
  if [[ " $may " != *" $to "* ]]; then
    echo "upward or sideways include: ${file#"$root"/} includes $target ($from may not use $to)"
    status=1
  fi
done < <(grep -rH --include='*.h' --include='*.cpp' '^#include "' "${dirs[@]}" || true)
if [[ $status -eq 0 ]]; then echo "layers: every include runs downward"; fi
exit $status
