#!/usr/bin/env bash
# The error boxes of the real program, on a copy of its folder under a path with spaces and
# Cyrillic names, in X servers of their own, with and without a window manager:
# - a broken background picture: the box of the failed creation step stays above everything,
#   also when the user starts the program again meanwhile, and the window appears once the box
#   is closed;
# - a wrong database password: the box of the failed opening, then, after Esc, the box of the
#   window's destruction while the program is ending, each drawn (its text on screen) and
#   above the window.
#
# Usage: errorbox_test.sh PELORIN_EXECUTABLE [SCREENSHOT_FOLDER]
set -euo pipefail
# shellcheck source=../support/e2e.sh
source "$(dirname "$(readlink -f "${BASH_SOURCE[0]}")")/../support/e2e.sh"
exe="$(readlink -f "$1")"
appdir="$(dirname "$exe")"

# The single-instance claim is an abstract socket; a network namespace of its own keeps the
# copies started here apart from any other the user runs.
e2e_enter_own_network "$0" "$@"

work="$(mktemp -d)"
shots="${2:-$work/shots}"
mkdir -p "$shots"
pids=()
cleanup() {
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
export QT_QPA_PLATFORM=xcb XDG_RUNTIME_DIR="$work/run"
mkdir -m 700 -p "$XDG_RUNTIME_DIR"

for f in data/ptm_fon.bmp Pelorin.mdb; do
  [ -e "$appdir/$f" ] || fail "$appdir/$f is missing: build the targets pelorin_art and pelorin_data"
done


# A fresh X server (and window manager, when asked for) for each case.
xvfb="" wm=""
new_display() {  # with-wm|no-wm
  [ -n "$wm" ] && { kill "$wm" 2>/dev/null || true; wait "$wm" 2>/dev/null || true; wm=""; }
  [ -n "$xvfb" ] && { kill "$xvfb" 2>/dev/null || true; wait "$xvfb" 2>/dev/null || true; }
  e2e_release_displays
  e2e_start_xvfb "$work/xvfb.log" 1024x768x24 || fail "Xvfb did not start"
  xvfb=$e2e_xvfb_pid; pids+=($xvfb)
  export DISPLAY="$e2e_display"
  if [ "$1" = with-wm ]; then
    openbox >>"$work/openbox.log" 2>&1 & wm=$!; pids+=($wm)
    until_true 20 sh -c 'xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id"' ||
      fail "openbox did not start"
  fi
}

# A copy of the program folder, to damage.
new_copy() {
  folder="$work/Папка с пробелами/Пелорин $1"
  mkdir -p "$folder"
  cp -r "$appdir/." "$folder/"
  program="$folder/$(basename "$exe")"
}

# The error boxes carry the program's title; the main window keeps its stored caption
# FormPTMend when its creation fails before the caption is set.
boxes() { xdotool search --onlyvisible --name '^ПЕЛОРИН$' 2>/dev/null || true; }
main_window() { xdotool search --onlyvisible --name '^FormPTMend$' 2>/dev/null | head -n1 || true; }
has_box() { [ -n "$(boxes)" ]; }
no_box() { [ -z "$(boxes)" ]; }
has_main() { [ -n "$(main_window)" ]; }

# The box is drawn: not a solid rectangle, mostly light, with dark text on it.
drawn() {  # window, screenshot name
  local x y w h
  eval "$(xdotool getwindowgeometry --shell "$1" | sed 's/^/B_/')"
  import -window root "$shots/$2.png"
  read -r colours mean < <(convert "$shots/$2.png" -crop "${B_WIDTH}x${B_HEIGHT}+${B_X}+${B_Y}" \
    +repage -colorspace gray -format '%k %[fx:mean]\n' info:)
  dark=$(convert "$shots/$2.png" -crop "${B_WIDTH}x${B_HEIGHT}+${B_X}+${B_Y}" +repage \
    -colorspace gray -threshold 30% -negate -format '%[fx:mean*w*h]\n' info:)
  awk -v c="$colours" -v m="$mean" -v d="$dark" 'BEGIN { exit !(c > 8 && m > 0.6 && d > 100) }'
}
# Without a window manager the server's own stacking tells which window is above.
above() {  # upper, lower: both children of the root, listed top-most first by xwininfo
  local order
  order="$(xwininfo -root -children | grep -oE '^ +0x[0-9a-f]+' | tr -d ' ')"
  local up low
  up=$(echo "$order" | grep -n "^$(printf '0x%x' "$1")$" | cut -d: -f1)
  low=$(echo "$order" | grep -n "^$(printf '0x%x' "$2")$" | cut -d: -f1)
  [ -n "$up" ] && [ -n "$low" ] && [ "$up" -lt "$low" ]
}

# ---- A broken background picture, no window manager --------------------------------------
new_display no-wm
new_copy "без картинки"
head -c 3000 "$appdir/data/ptm_fon.bmp" >"$folder/data/ptm_fon.bmp"
"$program" >"$work/broken.log" 2>&1 & pelorin=$!; pids+=($pelorin)
until_true 20 has_box || fail "no error box for the broken picture: $(cat "$work/broken.log")"
box="$(boxes | head -n1)"
has_main && fail "the window appeared while its creation error is still on show"
until_true 10 drawn "$box" broken-box || fail "the box of the broken picture is not drawn"
ok "the broken picture's error box is drawn, the window waits for it"

# The user, seeing nothing else, starts the program again: the start ends, and the box stays
# in front of a window that still waits.
"$program" >"$work/again.log" 2>&1 & again=$!
until_true 20 ended "$again" || fail "the second start did not end"
alive "$pelorin" || fail "the program ended"
has_main && { above "$box" "$(main_window)" || fail "the main window covers the error box"; }
has_main && fail "the second start made the window appear before the error box was closed"
until_true 10 drawn "$box" broken-box-again || fail "the box is not on show after a second start"
ok "a second start leaves the error box in front, the window still waiting"

xdotool key --window "$box" Return 2>/dev/null || true
xdotool windowactivate "$box" 2>/dev/null || true; xdotool key Return
until_true 20 has_main || fail "no window after the error box was closed"
until_true 10 no_box || fail "the error box stayed"
ok "the window appears once the error box is closed"
kill "$pelorin"; until_true 20 ended "$pelorin" || fail "the program did not end"

# ---- A wrong database password, with and without a window manager ------------------------
for mode in no-wm with-wm; do
  new_display "$mode"
  new_copy "пароль $mode"
  PELORIN_DATABASE_PASSWORD="не тот" "$program" >"$work/password.log" 2>&1 & pelorin=$!
  pids+=($pelorin)
  until_true 20 has_box || fail "$mode: no error box for the wrong password"
  box="$(boxes | head -n1)"
  until_true 10 drawn "$box" "$mode-open-box" || fail "$mode: the box of the failed opening is not drawn"
  xdotool windowactivate "$box" 2>/dev/null || true
  xdotool key Return
  until_true 20 has_main || fail "$mode: no main window after the first box"
  until_true 10 no_box || fail "$mode: the first box stayed"
  w="$(main_window)"
  xdotool windowactivate "$w" 2>/dev/null || true
  xdotool mousemove --window "$w" 300 300 click 1
  xdotool key Escape
  # The window's destruction cannot close the connection that never opened: a second box,
  # shown while the program is ending.
  until_true 20 has_box || fail "$mode: no error box at the end"
  box="$(boxes | head -n1)"
  until_true 10 drawn "$box" "$mode-end-box" || fail "$mode: the box at the program's end is not drawn"
  if [ "$mode" = no-wm ] && has_main; then
    above "$box" "$(main_window)" || fail "$mode: the box at the end is under the window"
  fi
  alive "$pelorin" || fail "$mode: the program ended before its box was read"
  xdotool windowactivate "$box" 2>/dev/null || true
  xdotool key Return
  until_true 20 ended "$pelorin" || fail "$mode: the program did not end after the last box"
  ok "$mode: both boxes of a wrong password are drawn, the last one while the program ends"
done

echo "e2e.errorbox: $passed passed, 0 failed; screenshots in $shots"
