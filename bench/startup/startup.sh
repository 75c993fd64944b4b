#!/usr/bin/env bash
# Time from exec to the main window's first paint, and the resident memory then, over repeated
# runs under Xvfb, for the program and for a bare Qt window of the same size.
# Usage: bench/startup/startup.sh [BUILD_DIR] [RUNS]
set -euo pipefail
build="$(readlink -f "${1:-build}")"
runs="${2:-20}"
if [ -z "${PELORIN_BENCH_INNER:-}" ]; then
  export PELORIN_BENCH_INNER=1
  exec xvfb-run -a -s "-screen 0 1280x1024x24 -nolisten tcp" bash "$0" "$build" "$runs"
fi
export QT_QPA_PLATFORM=xcb XDG_RUNTIME_DIR="$(mktemp -d)"

measure() {  # prints "ms kB" for one run of the command
  local log; log="$(mktemp)"
  local start; start=$(( $(date +%s%N) / 1000000 ))
  PELORIN_STARTUP_TRACE=1 "$@" 2>"$log" & local pid=$!
  local painted=""
  for _ in $(seq 400); do
    painted="$(grep -o 'first paint at [0-9]*' "$log" | grep -o '[0-9]*$' || true)"
    [ -n "$painted" ] && break
    sleep 0.01
  done
  local rss; rss="$(awk '/VmRSS/ {print $2}' "/proc/$pid/status" 2>/dev/null || echo 0)"
  kill "$pid" 2>/dev/null; wait "$pid" 2>/dev/null || true
  rm -f "$log"
  [ -n "$painted" ] && echo "$(( painted - start )) $rss"
}

report() {  # name, command...
  local name="$1"; shift
  local samples=()
  for _ in $(seq "$runs"); do samples+=("$(measure "$@")"); done
  printf '%s\n' "${samples[@]}" | sort -n | awk -v name="$name" '
    { ms[NR] = $1; kb[NR] = $2 }
    END { m = int((NR + 1) / 2); printf "%-8s first paint: median %d ms (min %d, max %d)  resident: median %.1f MB  (%d runs)\n",
          name, ms[m], ms[1], ms[NR], kb[m] / 1024, NR }'
}

report bare "$build/bench/startup/pelorin_bare_window"
report pelorin "$build/Pelorin/Pelorin"
