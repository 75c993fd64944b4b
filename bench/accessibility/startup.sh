#!/usr/bin/env bash
# The program's start-up (exec to the window's middle pixel showing its final colour, read
# from the X server by pelorin_paint_watch) with and without a screen reader listening, the
# two started in turn in one X server and one session bus: without, the desktop says no
# assistive technology runs; with, Qt's bridge is on and a listener of AT-SPI's focus, state
# and property events is registered, as a screen reader is.
# Usage: bench/accessibility/startup.sh [BUILD_DIR] [RUNS]
set -euo pipefail
build="$(readlink -f "${1:-build}")"
runs="${2:-15}"
if [ -z "${PELORIN_BENCH_INNER:-}" ]; then
  export PELORIN_BENCH_INNER=1
  exec xvfb-run -a -s "-screen 0 1280x1024x24 -nolisten tcp -br" \
    dbus-run-session -- bash "$0" "$build" "$runs"
fi
work="$(mktemp -d)"
listener=""
stop() { kill "$1" 2>/dev/null || true; while kill -0 "$1" 2>/dev/null; do sleep 0.02; done; }
trap '[ -n "$listener" ] && stop "$listener"; rm -rf "$work"' EXIT
export QT_QPA_PLATFORM=xcb XDG_RUNTIME_DIR="$work"
watch="$build/bench/startup/pelorin_paint_watch"
pelorin="$build/Pelorin/Pelorin"
[ -x "$watch" ] || { echo "build the target pelorin_paint_watch first" >&2; exit 1; }
# The middle of a 611 x 600 window centred on 1280 x 1024.
x=639 y=511
xdotool mousemove 0 0

/usr/bin/python3 - >"$work/listener.log" 2>&1 <<'PY' &
import pyatspi
def heard(event):
    pass
for kind in ("focus:", "object:state-changed", "object:property-change", "object:text-changed",
             "object:children-changed", "window:"):
    pyatspi.Registry.registerEventListener(heard, kind)
pyatspi.Registry.start()
PY
listener=$!
sleep 1

"$pelorin" 2>/dev/null & pid=$!
sleep 1.5
colour="$("$watch" probe $x $y)"
stop "$pid"

measure() {  # none|reader
  local out ms pid
  if [ "$1" = reader ]; then
    out="$(QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 "$watch" time $x $y "$colour" "$pelorin" 2>/dev/null)" || return 0
  else
    out="$("$watch" time $x $y "$colour" "$pelorin" 2>/dev/null)" || return 0
  fi
  read -r pid ms _ <<<"$out"
  sleep 0.5
  stop "$pid"
  echo "$ms" >>"$work/$1"
}
for _ in $(seq "$runs"); do
  measure none
  measure reader
done

for mode in none reader; do
  sort -n "$work/$mode" | awk -v mode="$mode" '{ v[NR] = $1 }
    END { printf "%-7s first paint: median %s ms (min %s, max %s, %d runs)\n", mode, v[int((NR + 1) / 2)], v[1], v[NR], NR }'
done
