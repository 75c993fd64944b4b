#!/usr/bin/env bash
# Start-up of the real program under Xvfb with a window manager: the window, the single
# running instance (also for simultaneous starts, for a copy elsewhere under another name, for
# a running copy that is stopped, and per display), and the end of the program when its window
# is closed. Every wait is for a condition, with a generous bound; nothing is timed.
set -euo pipefail
# shellcheck source=../support/e2e.sh
source "$(dirname "$(readlink -f "${BASH_SOURCE[0]}")")/../support/e2e.sh"
exe="$(readlink -f "$1")"

# The single-instance claim is an abstract socket, which a network namespace of its own keeps
# apart from any other copy of the program this user runs meanwhile.
if [ -z "${PELORIN_E2E_INNER:-}" ]; then
  export PELORIN_E2E_INNER=1
  if unshare -n true 2>/dev/null; then exec unshare -n bash "$0" "$exe"
  elif unshare -rn true 2>/dev/null; then exec unshare -rn bash "$0" "$exe"; fi
  echo "note: no network namespace available; other copies of the program may interfere" >&2
fi

work="$(mktemp -d)"
pids=()
stopped=""
cleanup() {
  [ -n "$stopped" ] && kill -CONT "$stopped" 2>/dev/null || true
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
  for p in "${pids[@]}"; do wait "$p" 2>/dev/null || true; done
  e2e_release_displays
  rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 130' INT TERM
fail() { echo "FAIL: $*" >&2; e2e_show_logs "$work"; exit 1; }
passed=0
ok() { echo "ok: $*"; passed=$((passed + 1)); }
export XDG_RUNTIME_DIR="$work/run"; mkdir -m 700 -p "$XDG_RUNTIME_DIR"

# until BOUND_SECONDS COMMAND...: runs COMMAND until it succeeds, for at most the bound.

# A display of our own, answering before anything else starts on it.
started_display=""
start_display() {  # name of the display's log; sets started_display
  e2e_start_xvfb "$work/$1.log" 1280x1024x24 || fail "Xvfb did not start"
  pids+=("$e2e_xvfb_pid")
  started_display="$e2e_display"
}
start_display display1
first_display="$started_display"
export DISPLAY="$first_display"

openbox >"$work/openbox.log" 2>&1 & pids+=($!)
until_true 20 sh -c 'xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id"' ||
  fail "openbox did not start"

windows() { xdotool search --onlyvisible --name '^ПЕЛОРИН$' 2>/dev/null || true; }
window_count() { windows | wc -l; }
one_window() { [ "$(window_count)" -eq 1 ]; }
# Waits for the process to end, within the bound; gives its exit status, or fails.
wait_end() {  # pid seconds what
  until_true "$2" ended "$1" || fail "$3 did not end within $2 s"
  local status=0; wait "$1" || status=$?; return "$status"
}

# The window: title, size, no frame, centred.
"$exe" 2>"$work/first.log" & first=$!; pids+=($first)
until_true 10 one_window || fail "no window titled ПЕЛОРИН appeared: $(cat "$work/first.log")"
w="$(windows | head -n1)"
placed() {
  local geom; geom="$(xdotool getwindowgeometry "$w")"
  echo "$geom" | grep -q "Geometry: 611x600" && echo "$geom" | grep -q "Position: 334,212" &&
    xprop -id "$w" _NET_FRAME_EXTENTS 2>/dev/null | grep -q "= 0, 0, 0, 0"
}
until_true 10 placed || fail "window not 611x600 centred on 1280x1024 without a frame: \
$(xdotool getwindowgeometry "$w"); $(xprop -id "$w" _NET_FRAME_EXTENTS)"
ok "window ПЕЛОРИН 611x600, centred, without frame"

# A second start while the first runs: ends, and the first comes back to the front.
viewable() { xwininfo -id "$w" | grep -q "Map State: IsViewable"; }
minimized() { ! viewable; }
in_front() { viewable && [ "$(xdotool getactivewindow 2>/dev/null)" = "$w" ]; }
xdotool windowminimize "$w"
until_true 10 minimized || fail "the window manager did not minimize the window"
"$exe" 2>"$work/second.log" & second=$!
wait_end "$second" 20 "the second start" || fail "the second start failed: $(cat "$work/second.log")"
until_true 10 in_front || fail "the first window is not shown normally in the foreground"
one_window || fail "a second window appeared"
alive "$first" || fail "first instance died"
ok "a second start ended; the first window is in front again"

# A copy under another name, started from another folder, finds the first as well.
mkdir -p "$work/elsewhere"; cp "$exe" "$work/elsewhere/AnotherName"
( cd / && exec "$work/elsewhere/AnotherName" ) & copy=$!
wait_end "$copy" 20 "the copy" || fail "the copy failed"
one_window || fail "the copy opened a window"
ok "a copy elsewhere under another name ended without a window"

# A running copy that is stopped: every start gives up on it and ends, also once the queue of
# waiting connections is full, and none runs a copy of its own.
kill -STOP "$first"; stopped="$first"
starts=()
for i in $(seq 12); do "$exe" 2>"$work/frozen$i.log" & starts+=($!); done
for p in "${starts[@]}"; do wait_end "$p" 30 "a start while the running copy is stopped" || true; done
kill -CONT "$first"; stopped=""
alive "$first" || fail "the stopped copy died"
one_window || fail "$(window_count) windows after starts against a stopped copy"
ok "12 starts against a stopped copy all ended without a window"

# The copy that was stopped serves again.
"$exe" 2>"$work/again.log" & again=$!
wait_end "$again" 20 "a start after the copy went on" || fail "a start after the copy went on failed"
one_window || fail "a second window appeared after the copy went on"
ok "after it goes on, the copy answers a start again"

# The same user on another display gets a program of its own there.
start_display display2
second_display="$started_display"
DISPLAY="$second_display" "$exe" 2>"$work/other.log" & other=$!; pids+=($other)
on_second() { [ "$(DISPLAY="$second_display" window_count)" -eq 1 ]; }
until_true 10 on_second || fail "no window on the second display: $(cat "$work/other.log")"
alive "$first" || fail "the first copy ended"
one_window || fail "the start on the second display opened a window on the first"
DISPLAY="$second_display" "$exe" 2>"$work/other2.log" & other2=$!
wait_end "$other2" 20 "a second start on the second display" || fail "it failed"
on_second || fail "a second start on the second display opened another window"
ok "each display has its own copy; a second start on either finds the one there"
kill "$other"; wait_end "$other" 20 "the copy on the second display" || true

# Closing the window ends the program.
# Through the window manager's own close key, which asks the window politely.
xdotool windowactivate --sync "$w" 2>/dev/null || true
xdotool key alt+F4
wait_end "$first" 10 "the program whose window was closed" || true
ok "closing the window ended the program"

# Two starts in the same instant: exactly one runs.
"$exe" 2>"$work/a.log" & a=$!; pids+=($a)
"$exe" 2>"$work/b.log" & b=$!; pids+=($b)
until_true 10 one_window || fail "no window after simultaneous starts"
one_ended() { ended "$a" || ended "$b"; }
until_true 20 one_ended || fail "both simultaneous starts still run"
running=0; for p in $a $b; do alive "$p" && running=$((running + 1)); done
[ "$running" -eq 1 ] || fail "$running instances run after two simultaneous starts"
one_window || fail "$(window_count) windows after two simultaneous starts"
ok "of two simultaneous starts exactly one runs"
echo "e2e.startup: $passed passed, 0 failed"
