#!/usr/bin/env bash
# The main window of the real program in an X server of its own, without a window manager,
# driven with xdotool and checked on screenshots: a cell lit under the pointer, the search typed
# in Cyrillic and on the Latin keys of the same places, a family button, the close button's
# tooltip, a drag of the top strip, and Esc ending the program.
#
# Usage: mainwindow_test.sh PELORIN_EXECUTABLE [SCREENSHOT_FOLDER]
set -euo pipefail
# shellcheck source=../support/e2e.sh
source "$(dirname "$(readlink -f "${BASH_SOURCE[0]}")")/../support/e2e.sh"

# The single-instance claim is an abstract socket, and so is the X server's nearest way in: a
# network namespace of its own, for the X server and the program alike, keeps both apart from
# any other test's and from the user's own.
e2e_enter_own_network "$0" "$@"
exe="$(readlink -f "$1")"
appdir="$(dirname "$exe")"
work="$(mktemp -d)"
shots="${2:-$work/shots}"
mkdir -p "$shots"

pelorin=""
xvfb=""
cleanup() {
  [ -n "$pelorin" ] && kill "$pelorin" 2>/dev/null || true
  [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null || true
  [ -n "$pelorin" ] && wait "$pelorin" 2>/dev/null || true
  [ -n "$xvfb" ] && wait "$xvfb" 2>/dev/null || true
  e2e_release_displays
  rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 130' INT TERM
fail() { echo "FAIL: $*" >&2; e2e_show_logs "$work"; exit 1; }
passed=0
ok() { echo "ok: $*"; passed=$((passed + 1)); }

for f in data/ptm_fon.bmp data/close.bmp data/green.bmp Pelorin.mdb; do
  [ -e "$appdir/$f" ] || fail "$appdir/$f is missing: build the targets pelorin_art and pelorin_data"
done

# A display of our own, answering before the program starts.
e2e_start_xvfb "$work/xvfb.log" 1024x768x24 || fail "Xvfb did not start"
xvfb=$e2e_xvfb_pid
export DISPLAY="$e2e_display"
export QT_QPA_PLATFORM=xcb
export XDG_RUNTIME_DIR="$work/run"
mkdir -m 700 -p "$XDG_RUNTIME_DIR"

"$exe" >"$work/pelorin.log" 2>&1 &
pelorin=$!
for _ in $(seq 200); do
  win="$(xdotool search --onlyvisible --name '^ПЕЛОРИН$' 2>/dev/null | head -n1 || true)"
  [ -n "$win" ] && break
  kill -0 "$pelorin" 2>/dev/null || fail "the program ended at start: $(cat "$work/pelorin.log")"
  sleep 0.05
done
[ -n "$win" ] || fail "no window titled ПЕЛОРИН appeared"
sleep 0.5

X=0 Y=0 WIDTH=0 HEIGHT=0
geometry() { eval "$(xdotool getwindowgeometry --shell "$win")"; }
geometry
[ "${WIDTH}x${HEIGHT}" = "611x600" ] || fail "window is ${WIDTH}x${HEIGHT}"
[ "$X,$Y" = "206,84" ] || fail "window not centred on 1024x768: at $X,$Y"
ok "window ПЕЛОРИН 611x600, centred at $X,$Y"

shot() { import -window root "$shots/$1.png"; }
# The colour of a pixel of a screenshot as RRGGBB, at window coordinates.
colour() { convert "$shots/$1.png" -crop "1x1+$((X + $2))+$((Y + $3))" +repage -depth 8 -format '%[hex:p{0,0}]' info:; }
expect() {  # screenshot, x, y, colour, what
  local got
  got="$(colour "$1" "$2" "$3")"
  [ "$got" = "$4" ] || fail "$5: pixel ($2, $3) of $1.png is $got, not $4"
}
point() { xdotool mousemove $((X + $1)) $((Y + $2)); sleep "${3:-0.3}"; }

simple=005825 s_ink=7D014B s_tint=FDC6ED p_ink=754503 d_ink=3F3971 f_ink=126726

# Pointing at sodium lights it in the s colours; hydrogen stays in its ordinary look.
point 97 233
shot hover
expect hover 72 228 "$s_ink" "sodium's frame under the pointer"
expect hover 73 229 "$s_tint" "sodium's fill under the pointer"
expect hover 372 168 "$simple" "hydrogen's frame"
ok "pointed-at sodium shows (125, 1, 75) on (253, 198, 237)"

search_lit() {  # screenshot, how it was typed
  expect "$1" 172 198 "$p_ink" "boron found by $2"
  expect "$1" 372 438 "$d_ink" "bohrium found by $2"
  expect "$1" 372 288 "$simple" "bromine not found by $2"
  expect "$1" 122 198 "$simple" "beryllium not found by $2"
}
clear_search() {
  xdotool key BackSpace BackSpace BackSpace BackSpace; sleep 0.3
  shot cleared
  expect cleared 172 198 "$simple" "boron after the search box was emptied"
}

# Typed in Cyrillic, on keys that carry no Latin letter. Each letter typed gets a spare key of
# its own first: left to itself, xdotool binds one spare key to each letter in turn, and a
# program slow to read a key (a loaded machine) reads it after its next binding, as the wrong
# letter.
spare=($(xmodmap -pke | awk 'NF == 3 && $1 == "keycode" { print $2 }'))
[ ${#spare[@]} -ge 10 ] || fail "the server's keymap has no 10 spare keys"
i=0
for sym in Cyrillic_be Cyrillic_o Cyrillic_er Cyrillic_ka Cyrillic_a Cyrillic_el Cyrillic_i \
  Cyrillic_shorti Cyrillic_en Cyrillic_te; do
  xmodmap -e "keycode ${spare[i]} = $sym" || fail "the spare key ${spare[i]} did not take $sym"
  i=$((i + 1))
done
point 467 49 0.2
xdotool click 1; sleep 0.2
xdotool type --delay 120 'бор'; sleep 0.3
shot search-cyrillic
search_lit search-cyrillic "бор typed in Cyrillic"
clear_search
ok "бор typed in Cyrillic lights boron and bohrium only"

# Letters whose Unicode code points end in the bytes of Esc, Space or the arrow keys'
# codes ("л" is U+041B) must type themselves and leave the window open.
alive() { kill -0 "$pelorin" 2>/dev/null || fail "the program ended after $1: $(cat "$work/pelorin.log")"; }
xdotool type --delay 120 'калий'; sleep 0.3
alive "калий was typed"
shot search-kalij
expect search-kalij 72 258 "$s_ink" "potassium found by калий"
expect search-kalij 122 258 "$simple" "calcium not found by калий"
xdotool key BackSpace BackSpace BackSpace BackSpace BackSpace; sleep 0.3
xdotool type --delay 120 'лантан'; sleep 0.3
alive "лантан was typed"
shot search-lantan
expect search-lantan 172 378 "$d_ink" "lanthanum found by лантан"
expect search-lantan 72 258 "$simple" "potassium not found by лантан"
xdotool key BackSpace BackSpace BackSpace BackSpace BackSpace BackSpace; sleep 0.3
ok "калий and лантан typed in Cyrillic light potassium and lanthanum, the program runs on"

# The same places on a Latin keyboard: the window switched the layout to Russian.
xdotool type --delay 60 ',jh'; sleep 0.3
shot search-latin
search_lit search-latin "the Latin keys ,jh"
clear_search
ok "the Latin keys ,jh type бор"

# The f button lights the lanthanides and actinides, not lanthanum.
point 450 568
shot family-f
expect family-f 40 482 "$f_ink" "cerium under the f button"
expect family-f 534 526 "$f_ink" "lawrencium under the f button"
expect family-f 172 378 "$simple" "lanthanum under the f button"
point 5 590
shot family-off
expect family-off 40 482 "$simple" "cerium after leaving the f button"
ok "the f button lights its 28 elements while pointed at"

# Resting on the close button brings up the tooltip.
tooltips() {
  for id in $(xdotool search --onlyvisible --classname pelorin 2>/dev/null); do
    xprop -id "$id" _NET_WM_WINDOW_TYPE 2>/dev/null | grep -q TOOLTIP && echo "$id"
  done
  true
}
[ -z "$(tooltips)" ] || fail "a tooltip is shown before resting on the close button"
point 599 11 1.5
shot tooltip
tip="$(tooltips | head -n1)"
[ -n "$tip" ] || fail "no tooltip over the close button"
eval "$(xdotool getwindowgeometry --shell "$tip" | sed 's/^/TIP_/')"
import -window root -crop "${TIP_WIDTH}x${TIP_HEIGHT}+${TIP_X}+${TIP_Y}" "$shots/tooltip-window.png"
ok "a tooltip window appears over the close button (${TIP_WIDTH}x${TIP_HEIGHT} at $TIP_X,$TIP_Y)"

# Dragging the top strip moves the window; a press just below it does not.
drag() {  # from x, y (window coordinates), by dx, dy
  point "$1" "$2" 0.1
  xdotool mousedown 1; sleep 0.1
  for i in 1 2 3 4; do xdotool mousemove_relative -- $(($3 / 4)) $(($4 / 4)); sleep 0.05; done
  xdotool mouseup 1; sleep 0.3
}
x0=$X y0=$Y
drag 300 10 40 32
geometry
[ "$X,$Y" = "$((x0 + 40)),$((y0 + 32))" ] || fail "dragging the top strip moved the window from $x0,$y0 to $X,$Y"
drag 588 20 -20 -12
geometry
[ "$X,$Y" = "$((x0 + 20)),$((y0 + 20))" ] || fail "a drag from (588, 20) left the window at $X,$Y"
x1=$X y1=$Y
drag 588 21 40 40
geometry
[ "$X,$Y" = "$x1,$y1" ] || fail "a drag from (588, 21) moved the window to $X,$Y"
drag 589 20 40 40
geometry
[ "$X,$Y" = "$x1,$y1" ] || fail "a drag from (589, 20) moved the window to $X,$Y"
shot moved
ok "the top strip moves the window; (588, 21) and (589, 20) do not"

# A real Russian layout in the server: its letters come on their own keys (Cyrillic_el on
# the K key), as on a Russian desktop. xkbcomp loads the keymap the test keyboard uses too.
setxkbmap -layout ru -print | xkbcomp -w0 - "$DISPLAY" 2>/dev/null ||
  fail "the server did not take a Russian keymap"
keymap="$(xkbcomp "$DISPLAY" - 2>/dev/null)"
[[ "$keymap" == *Cyrillic_el* ]] || fail "the server's keymap has no Cyrillic letters"
point 467 49 0.2
xdotool click 1; sleep 0.2
xdotool key --delay 120 Cyrillic_ka Cyrillic_a Cyrillic_el Cyrillic_i Cyrillic_shorti; sleep 0.3
alive "калий was typed on a Russian layout"
shot search-ru-layout
expect search-ru-layout 72 258 "$s_ink" "potassium found by калий on a Russian layout"
xdotool key BackSpace BackSpace BackSpace BackSpace BackSpace; sleep 0.3
ok "калий typed on the server's Russian layout lights potassium"

# Esc ends the program, also with the keyboard focus in the search box.
point 467 49 0.2
xdotool click 1; sleep 0.2
xdotool key Escape
for _ in $(seq 100); do kill -0 "$pelorin" 2>/dev/null || break; sleep 0.05; done
kill -0 "$pelorin" 2>/dev/null && fail "the program still runs after Esc"
status=0
wait "$pelorin" || status=$?
pelorin=""
[ "$status" -eq 0 ] || fail "the program ended with status $status: $(cat "$work/pelorin.log")"
ok "Esc in the search box ended the program"

echo "e2e.mainwindow: $passed passed, 0 failed; screenshots in $shots"
