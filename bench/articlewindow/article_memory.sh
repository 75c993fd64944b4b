#!/usr/bin/env bash
# Resident memory of the real program under Xvfb: with the table only, with an article open,
# and after 50 articles have been opened and closed; and, from outside, the time from a click
# on a cell to the article window being mapped (the article itself is drawn a poll later).
# Usage: bench/articlewindow/article_memory.sh [BUILD_DIR]
set -euo pipefail
build="$(readlink -f "${1:-build}")"
exe="$build/Pelorin/Pelorin"
work="$(mktemp -d)"
pelorin="" xvfb=""
cleanup() {
  for p in "$pelorin" "$xvfb"; do [ -n "$p" ] && kill "$p" 2>/dev/null || true; done
  for p in "$pelorin" "$xvfb"; do [ -n "$p" ] && wait "$p" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT
trap '[ -s "$work/pelorin.log" ] && cat "$work/pelorin.log" >&2' ERR

Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" 2>/dev/null &
xvfb=$!
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.05; done
export DISPLAY=":$(head -n1 "$work/display")" QT_QPA_PLATFORM=xcb XDG_RUNTIME_DIR="$work/run"
mkdir -m 700 -p "$XDG_RUNTIME_DIR"
isolate=()
if unshare -n true 2>/dev/null; then isolate=(unshare -n)
elif unshare -rn true 2>/dev/null; then isolate=(unshare -rn); fi
"${isolate[@]}" "$exe" >"$work/pelorin.log" 2>&1 &
pelorin=$!

window_of_size() {
  local id
  for id in $(xdotool search --onlyvisible --name '^ПЕЛОРИН$' 2>/dev/null); do
    xdotool getwindowgeometry "$id" 2>/dev/null | grep -q "Geometry: $1\$" && { echo "$id"; return 0; }
  done
  return 1
}
wait_for() { for _ in $(seq 500); do window_of_size "$1" && return 0; sleep 0.005; done; return 1; }
wait_gone() { for _ in $(seq 500); do window_of_size "$1" >/dev/null || return 0; sleep 0.01; done; return 1; }
rss() { awk '/^VmRSS:/ { printf "%.1f", $2 / 1024 }' "/proc/$pelorin/status"; }

main="$(wait_for 611x600)"
sleep 1
eval "$(xdotool getwindowgeometry --shell "$main")"
echo "table only:            $(rss) MB"

click() {  # cell x, y in window coordinates
  xdotool mousemove $((X + $1)) $((Y + $2))
  sleep 0.05
  local start=$(date +%s%N)
  xdotool click 1
  wait_for 640x480 >/dev/null
  echo $(( ($(date +%s%N) - start) / 1000000 ))
}
mapped=()
for i in $(seq 10); do
  mapped+=("$(click $((72 + 50 * 7 + 25)) $((168 + 30 * 3 + 15)))")
  sleep 0.5
  [ "$i" -eq 1 ] && echo "iron's article open:   $(rss) MB"
  xdotool key Escape; wait_gone 640x480; sleep 0.1
done
for i in $(seq 40); do
  click $((72 + 50 * (i % 8) + 25)) $((198 + 15)) >/dev/null
  xdotool key Escape; wait_gone 640x480
done
sleep 0.5
echo "after 50 articles:     $(rss) MB"
printf '%s\n' "${mapped[@]}" | sort -n | awk '{ v[NR] = $1 } END {
  printf "click to article window mapped, seen from outside: median %d ms (min %d, max %d, %d clicks)\n",
         v[int((NR + 1) / 2)], v[1], v[NR], NR }'
