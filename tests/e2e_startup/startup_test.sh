#!/usr/bin/env bash
# Start-up of the real program under Xvfb with a window manager: the window, the single
# running instance (also for simultaneous starts and for a copy elsewhere under another name),
# and the end of the program when its window is closed.
set -euo pipefail
exe="$(readlink -f "$1")"
if [ -z "${PELORIN_E2E_INNER:-}" ]; then
  export PELORIN_E2E_INNER=1
  exec xvfb-run -a -s "-screen 0 1280x1024x24 -nolisten tcp" bash "$0" "$exe"
fi

work="$(mktemp -d)"
pids=()
cleanup() {
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
  pkill -f "$work/" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
export XDG_RUNTIME_DIR="$work/run"; mkdir -m 700 -p "$XDG_RUNTIME_DIR"

openbox >/dev/null 2>&1 & pids+=($!)
sleep 0.5

windows() { xdotool search --onlyvisible --name '^ПЕЛОРИН$' 2>/dev/null || true; }
wait_window() {
  for _ in $(seq 100); do
    w="$(windows | head -n1)"; [ -n "$w" ] && { echo "$w"; return 0; }
    sleep 0.05
  done
  return 1
}
alive() { kill -0 "$1" 2>/dev/null; }

# The window: title, size, no frame, centred.
"$exe" 2>"$work/first.log" & first=$!; pids+=($first)
w="$(wait_window)" || fail "no window titled ПЕЛОРИН appeared"
sleep 0.3
geom="$(xdotool getwindowgeometry "$w")"
echo "$geom" | grep -q "Geometry: 611x600" || fail "window size: $geom"
echo "$geom" | grep -q "Position: 334,212" || fail "window not centred on 1280x1024: $geom"
xprop -id "$w" _NET_FRAME_EXTENTS | grep -q "= 0, 0, 0, 0" || fail "window has a frame: $(xprop -id "$w" _NET_FRAME_EXTENTS)"
echo "ok: window ПЕЛОРИН 611x600, centred, without frame"

# A second start while the first runs: ends at once, the first comes back to the front.
xdotool windowminimize "$w"; sleep 0.5
start=$(date +%s%N)
"$exe" 2>"$work/second.log" || fail "second start failed"
elapsed=$(( ($(date +%s%N) - start) / 1000000 ))
[ "$elapsed" -lt 1000 ] || fail "second start took $elapsed ms"
sleep 0.5
[ "$(windows | wc -l)" -eq 1 ] || fail "a second window appeared"
[ "$(xdotool getactivewindow)" = "$w" ] || fail "first window is not in the foreground"
xwininfo -id "$w" | grep -q "Map State: IsViewable" || fail "first window is not shown normally"
alive "$first" || fail "first instance died"
echo "ok: second start ended after $elapsed ms; the first window is in front again"

# A copy under another name, started from another folder, finds the first as well.
mkdir -p "$work/elsewhere"; cp "$exe" "$work/elsewhere/AnotherName"
( cd / && timeout 5 "$work/elsewhere/AnotherName" ) || fail "the copy did not end"
[ "$(windows | wc -l)" -eq 1 ] || fail "the copy opened a window"
echo "ok: a copy elsewhere under another name ended without a window"

# Closing the window ends the program.
# Through the window manager's own close key, which asks the window politely.
w="$(wait_window)"
xdotool windowactivate --sync "$w" 2>/dev/null || true
xdotool key alt+F4
for _ in $(seq 60); do alive "$first" || break; sleep 0.05; done
alive "$first" && fail "the program did not end when its window was closed"
echo "ok: closing the window ended the program"

# Two starts in the same instant: exactly one runs.
"$exe" 2>/dev/null & a=$!; pids+=($a)
"$exe" 2>/dev/null & b=$!; pids+=($b)
wait_window >/dev/null || fail "no window after simultaneous starts"
sleep 1
running=0; for p in $a $b; do alive "$p" && running=$((running + 1)); done
[ "$running" -eq 1 ] || fail "$running instances run after two simultaneous starts"
[ "$(windows | wc -l)" -eq 1 ] || fail "$(windows | wc -l) windows after two simultaneous starts"
echo "ok: of two simultaneous starts exactly one runs"
echo "e2e.startup: 5 passed, 0 failed"
