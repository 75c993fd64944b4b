#!/usr/bin/env bash
# The program's start-up and rest against a bare Qt window of the same size, side by side in one
# X server, the two started in turn:
# - first paint: from exec to the window's middle pixel showing its final colour on the screen
#   (read from the X server by pelorin_paint_watch, not told by the program);
# - resident memory at that moment and a second later, and where the settled memory lies;
# - wake-ups at rest: context switches of every thread over 10 s, the pointer away from the
#   window, from /proc/PID/task/*/status.
# Usage: bench/startup/startup.sh [BUILD_DIR] [RUNS]
set -euo pipefail
build="$(readlink -f "${1:-build}")"
runs="${2:-15}"
if [ -z "${PELORIN_BENCH_INNER:-}" ]; then
  export PELORIN_BENCH_INNER=1
  exec xvfb-run -a -s "-screen 0 1280x1024x24 -nolisten tcp -br" bash "$0" "$build" "$runs"
fi
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
export QT_QPA_PLATFORM=xcb XDG_RUNTIME_DIR="$work"
watch="$build/bench/startup/pelorin_paint_watch"
bare="$build/bench/startup/pelorin_bare_window"
pelorin="$build/Pelorin/Pelorin"
# The middle of a 611 x 600 window centred on 1280 x 1024.
x=639 y=511
xdotool mousemove 0 0

stop() { kill "$1" 2>/dev/null || true; while kill -0 "$1" 2>/dev/null; do sleep 0.02; done; }

# The colour the window's middle has once drawn.
colour_of() {
  "$1" 2>/dev/null & local pid=$!
  sleep 1.5
  "$watch" probe $x $y
  stop "$pid"
}
root="$("$watch" probe $x $y)"
declare -A colour
for name in bare pelorin; do
  exe=${!name}
  colour[$name]="$(colour_of "$exe")"
  [ "${colour[$name]}" != "$root" ] || { echo "$name: its window's middle looks like the bare screen" >&2; exit 1; }
done

# One start: "ms kB-at-paint kB-a-second-later".
measure() {
  local out pid ms kb settled
  out="$("$watch" time $x $y "${colour[$1]}" "${!1}" 2>/dev/null)" || return 0
  read -r pid ms kb <<<"$out"
  sleep 1
  settled="$(awk '/VmRSS/ {print $2}' "/proc/$pid/status" 2>/dev/null || echo 0)"
  if [ "$1" = pelorin ] && [ ! -s "$work/smaps" ]; then cp "/proc/$pid/smaps" "$work/smaps"; fi
  if [ "$1" = bare ] && [ ! -s "$work/bare-smaps" ]; then cp "/proc/$pid/smaps" "$work/bare-smaps"; fi
  stop "$pid"
  echo "$ms $kb $settled" >>"$work/$1"
}

for _ in $(seq "$runs"); do
  measure bare
  measure pelorin
done

median() { cut -d' ' -f"$2" "$work/$1" | sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
summary() {
  local n; n=$(wc -l <"$work/$1")
  printf '%-8s first paint: median %s ms (min %s, max %s)  resident: %s MB at paint, %s MB a second later  (%d runs)\n' \
    "$1" "$(median "$1" 1)" "$(cut -d' ' -f1 "$work/$1" | sort -n | head -1)" \
    "$(cut -d' ' -f1 "$work/$1" | sort -n | tail -1)" \
    "$(median "$1" 2 | awk '{ printf "%.1f", $1 / 1024 }')" \
    "$(median "$1" 3 | awk '{ printf "%.1f", $1 / 1024 }')" "$n"
}
summary bare
summary pelorin

# Where the settled memory lies, by mapping (resident kB; anonymous memory split into the heap
# and the rest), the program beside the bare window.
breakdown() {
  awk '
    /^[0-9a-f]+-[0-9a-f]+ / { name = (NF >= 6) ? $6 : "[anonymous]"; sub(".*/", "", name) }
    /^Rss:/ { rss[name] += $2 }
    END { for (n in rss) if (rss[n] >= 256) printf "%7d %s\n", rss[n], n }' "$1" | sort -rn | head -14
}
echo "resident by mapping, kB (pelorin | bare):"
paste <(breakdown "$work/smaps") <(breakdown "$work/bare-smaps") | sed 's/^/  /'

# Wake-ups at rest.
rest() {
  "${!1}" 2>/dev/null & local pid=$!
  sleep 2
  snap() {
    for t in /proc/"$pid"/task/*; do
      awk -v tid="${t##*/}" '/^(non)?voluntary_ctxt_switches/ { n += $2 } END { print tid, n }' "$t/status"
    done | sort
  }
  snap >"$work/before"
  sleep 10
  snap >"$work/after"
  stop "$pid"
  join -a 2 "$work/before" "$work/after" |
    awk -v name="$1" '{ d += (NF == 3 ? $3 - $2 : $2) } END { printf "%-8s at rest: %d wake-ups in 10 s over all threads\n", name, d }'
}
rest bare
rest pelorin
