#!/usr/bin/env bash
# The article window of the real program in an X server of its own, with or without a window
# manager, run from a program folder whose name holds a space, Cyrillic letters, "#", "%" and
# a link command:
# a click on a cell opens the article centred over the table with its title and pictures; the
# arrow button, the track and the wheel scroll it; the title strip moves it; Esc closes it and
# the table works again. Then 200 articles are opened and closed in a row while the program's
# resident memory is watched.
#
# Usage: article_test.sh PELORIN_EXECUTABLE bare|wm [SCREENSHOT_FOLDER] [REPEATS]
set -euo pipefail
# shellcheck source=../support/e2e.sh
source "$(dirname "$(readlink -f "${BASH_SOURCE[0]}")")/../support/e2e.sh"

# The single-instance claim is an abstract socket, and so is the X server's nearest way in: a
# network namespace of its own, for the X server and the program alike, keeps both apart from
# any other test's and from the user's own.
e2e_enter_own_network "$0" "$@"
exe="$(readlink -f "$1")"
mode="${2:-bare}"
source_dir="$(dirname "$exe")"
work="$(mktemp -d)"
shots="${3:-$work/shots}"
repeats="${4:-200}"
mkdir -p "$shots"

pelorin="" xvfb="" wm=""
cleanup() {
  for p in "$pelorin" "$wm" "$xvfb"; do [ -n "$p" ] && kill "$p" 2>/dev/null || true; done
  for p in "$pelorin" "$wm" "$xvfb"; do [ -n "$p" ] && wait "$p" 2>/dev/null || true; done
  e2e_release_displays
  rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 130' INT TERM
fail() { echo "FAIL ($mode): $*" >&2; e2e_show_logs "$work"; exit 1; }
passed=0
ok() { echo "ok ($mode): $*"; passed=$((passed + 1)); }

for f in data/st_fon.bmp data/vup.bmp elem/cell26.png Blank.html Pelorin.mdb; do
  [ -e "$source_dir/$f" ] || fail "$source_dir/$f is missing: build the targets pelorin_art and pelorin_data"
done

# The program folder, copied whole: the program finds its files beside its real path.
appdir="$work/Программа Пелорин #1 %41 #[STOP]"
mkdir -p "$appdir"
cp -r "$source_dir/Pelorin" "$source_dir/data" "$source_dir/elem" "$source_dir/Blank.html" \
  "$source_dir/Pelorin.mdb" "$appdir/"

# A display of our own, answering before the window manager and the program start.
e2e_start_xvfb "$work/xvfb.log" 1024x768x24 || fail "Xvfb did not start"
xvfb=$e2e_xvfb_pid
export DISPLAY="$e2e_display"
export QT_QPA_PLATFORM=xcb
export XDG_RUNTIME_DIR="$work/run"
mkdir -m 700 -p "$XDG_RUNTIME_DIR"

if [ "$mode" = wm ]; then
  command -v openbox >/dev/null || fail "openbox is not installed (scripts/setup installs it)"
  openbox --sm-disable >"$work/openbox.log" 2>&1 &
  wm=$!
  for _ in $(seq 100); do xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q window && break; sleep 0.05; done
  # Openbox names itself before it manages windows; a window mapped in between stays unmapped.
  sleep 0.5
fi

"$appdir/Pelorin" >"$work/pelorin.log" 2>&1 &
pelorin=$!

# Both windows are titled ПЕЛОРИН; the article window is the one of 640 x 480.
wait_for() {  # WIDTHxHEIGHT [tries of 20 ms]
  local id
  for _ in $(seq "${2:-250}"); do
    id="$(e2e_window_of_size "$1")" && { echo "$id"; return 0; }
    kill -0 "$pelorin" 2>/dev/null || fail "the program ended: $(cat "$work/pelorin.log")"
    sleep 0.02
  done
  return 1
}
wait_gone() {
  for _ in $(seq 250); do e2e_window_of_size "$1" >/dev/null || return 0; sleep 0.02; done
  return 1
}

main="$(wait_for 611x600)" || fail "no main window appeared"
sleep 0.5
X=0 Y=0 WIDTH=0 HEIGHT=0
eval "$(xdotool getwindowgeometry --shell "$main")"
MX=$X MY=$Y

shot() { import -window root "$shots/$mode-$1.png"; }
# The colour of a pixel of a screenshot as RRGGBB, at article-window coordinates.
colour() { convert "$shots/$mode-$1.png" -crop "1x1+$((AX + $2))+$((AY + $3))" +repage -depth 8 -format '%[hex:p{0,0}]' info:; }
# How many pixels of two equal-sized areas differ: ($1 at x, y) against ($2 at x, y + dy).
area_diff() {  # shotA shotB x y width height dy
  convert "$shots/$mode-$1.png" -crop "$5x$6+$((AX + $3))+$((AY + $4))" +repage "$work/a.png"
  convert "$shots/$mode-$2.png" -crop "$5x$6+$((AX + $3))+$((AY + $4 + $7))" +repage "$work/b.png"
  # ImageMagick may write a large count in exponent form; awk reads either.
  { compare -metric AE "$work/a.png" "$work/b.png" null: 2>&1 || true; } | awk '{ printf "%d", $1 }'
}
# Where the article's cell picture is, as "x,y" in article-window coordinates, searched for in
# the upper part of the page; empty when it is not there.
find_cell_picture() {  # shot number
  local out
  convert "$shots/$mode-$1.png" -crop "614x200+$((AX + 7))+$((AY + 32))" +repage "$work/page.png"
  out="$(compare -metric AE -dissimilarity-threshold 1 -subimage-search "$work/page.png" \
    "$appdir/elem/cell$2.png" null: 2>&1 || true)"
  # "0 @ 457,10" for an exact match.
  case "$out" in
    "0 @ "*) local at="${out#0 @ }"; echo "$((${at%,*} + 7)),$((${at#*,} + 32))" ;;
  esac
}
white_pixels() {  # shot x y width height
  convert "$shots/$mode-$1.png" -crop "$4x$5+$((AX + $2))+$((AY + $3))" +repage \
    -fuzz 10% -fill black +opaque white -fill white -opaque white -format '%[fx:mean*w*h]' info:
}
point() { xdotool mousemove $((AX + $1)) $((AY + $2)); sleep "${3:-0.15}"; }

# ---- a click on iron opens its article ---------------------------------------------------------
iron_x=$((72 + 50 * 7 + 25)) iron_y=$((168 + 30 * 3 + 15))
xdotool mousemove $((MX + iron_x)) $((MY + iron_y)); sleep 0.2
xdotool click 1
article="$(wait_for 640x480)" || fail "no article window appeared after a click on iron"
eval "$(xdotool getwindowgeometry --shell "$article")"
AX=$X AY=$Y
# Centred over the table: (611 - 640) / 2 and (600 - 480) / 2, rounded towards zero.
[ "$AX,$AY" = "$((MX - 14)),$((MY + 60))" ] ||
  fail "article window at $AX,$AY, not centred over the table at $MX,$MY"
sleep 0.6
shot article
titled="$(white_pixels article 4 3 300 18)"
[ "${titled%.*}" -gt 150 ] || fail "the title strip shows no white title ($titled white pixels)"
picture="$(find_cell_picture article 26)"
[ -n "$picture" ] || fail "the picture elem/cell26.png is not on the page"
if [ "$mode" = wm ]; then
  xprop -id "$article" _NET_FRAME_EXTENTS | grep -q "= 0, 0, 0, 0" ||
    fail "the article window has a frame: $(xprop -id "$article" _NET_FRAME_EXTENTS)"
fi
ok "iron's article is centred over the table at $AX,$AY, titled, with its picture at $picture"

# ---- scrolling ------------------------------------------------------------------------------
# The thumb and the page move together: compare a band of the page before and after.
band_x=20 band_w=580
scrolled_by() {  # before after pixels: the page of "after" is that of "before" moved up
  local diff
  diff="$(area_diff "$1" "$2" $band_x $((32 + $3)) $band_w 120 $((-$3)))"
  [ "${diff%% *}" = 0 ]
}
point 630 $((22 + 457 - 9)); xdotool click 1; sleep 0.4
shot arrow
scrolled_by article arrow 20 || fail "the lower arrow did not scroll the page by 20 pixels"
ok "the lower arrow scrolls the page by 20 pixels"

point 300 200; xdotool click 5; sleep 0.4
shot wheel-down
scrolled_by arrow wheel-down 20 || fail "the wheel did not scroll the page down by 20 pixels"
xdotool click 4; sleep 0.1; xdotool click 4; sleep 0.4
shot wheel-up
[ "$(find_cell_picture wheel-up 26)" = "$picture" ] || fail "two notches up did not bring the page back to its top"
ok "the wheel over the page scrolls it by 20 pixels a notch, both ways"

# A press on the track below the thumb pages down by the view's height less 20, or to the
# article's end when that is nearer, where End then leaves it.
point 630 300; xdotool click 1; sleep 0.4
shot track
xdotool key End; sleep 0.4
shot end
paged="$(area_diff wheel-up track $band_x $((32 + 420)) $band_w 20 -420)"
at_end="$(area_diff track end 7 32 614 440 0)"
if [ "$paged" = 0 ]; then how="by 420 pixels"
elif [ "$at_end" = 0 ] && [ "$(area_diff wheel-up track 7 32 614 440 0)" -gt 1000 ]; then how="to the article's end"
else fail "the track did not page the view down by 420 pixels ($paged) nor to its end ($at_end)"; fi
xdotool key Home; sleep 0.4
shot home
[ "$(find_cell_picture home 26)" = "$picture" ] || fail "Home did not bring the page back to its top"
ok "the track pages down $how; End and Home go to the ends"

# ---- the title strip moves the window -------------------------------------------------------
point 300 10 0.1
xdotool mousedown 1; sleep 0.1
for _ in 1 2 3 4; do xdotool mousemove_relative -- 10 8; sleep 0.05; done
xdotool mouseup 1; sleep 0.4
eval "$(xdotool getwindowgeometry --shell "$article")"
[ "$X,$Y" = "$((AX + 40)),$((AY + 32))" ] || fail "dragging the title strip moved the window from $AX,$AY to $X,$Y"
AX=$X AY=$Y
ok "the title strip moves the window by the drag"

# ---- Esc closes it and the table works again -------------------------------------------------
xdotool key Escape
wait_gone 640x480 || fail "Esc did not close the article window"
sleep 0.3
AX=$MX AY=$MY
# Pointing at sodium lights it as before.
point $((72 + 25)) $((228 + 5)) 0.4
shot table
[ "$(colour table 72 228)" = 7D014B ] || fail "the table does not light sodium after the article closed"
kill -0 "$pelorin" || fail "the program ended"
ok "Esc closes the article; the table lights a cell under the pointer again"

# ---- the close button closes it too ------------------------------------------------------------
xdotool mousemove $((MX + iron_x)) $((MY + iron_y)) click 1
wait_for 640x480 >/dev/null || fail "no article window after a second click on iron"
sleep 0.3
AX=$((MX - 14)) AY=$((MY + 60))
point $((620 + 8)) $((4 + 7)) 0.2
xdotool click 1
wait_gone 640x480 || fail "the close button did not close the article window"
AX=$MX AY=$MY
ok "the close button closes the article"

# ---- many articles in a row ------------------------------------------------------------------
rss() { awk '/^VmRSS:/ { print $2 }' "/proc/$pelorin/status"; }
cells=()
for c in 0 1 2 3 4 5 6 7; do cells+=("$((72 + 50 * c + 25)),$((198 + 15))"); done
for c in 0 1 2 3 4 5 6 7 8 9; do cells+=("$((72 + 50 * c + 25)),$((258 + 15))"); done
open_close() {  # i
  local at="${cells[$(($1 % ${#cells[@]}))]}"
  xdotool mousemove $((MX + ${at%,*})) $((MY + ${at#*,})) click 1
  wait_for 640x480 >/dev/null || fail "no article window at the $1th click"
  xdotool key Escape
  wait_gone 640x480 || fail "the $1th article window did not close"
}
warmup=20
for i in $(seq 1 "$warmup"); do open_close "$i"; done
before="$(rss)"
start=$(date +%s%N)
for i in $(seq 1 "$repeats"); do open_close "$i"; done
elapsed=$(( ($(date +%s%N) - start) / 1000000 ))
after="$(rss)"
growth=$((after - before))
echo "resident memory after $warmup articles ${before} kB, after $repeats more ${after} kB ($growth kB); $((elapsed / repeats)) ms an article"
# A leak of one window per article would be megabytes by now; allocator noise is far less.
[ "$growth" -lt 6144 ] || fail "resident memory grew by $growth kB over $repeats articles"
ok "$repeats articles opened and closed; resident memory stays flat ($growth kB)"

xdotool key Escape
for _ in $(seq 100); do kill -0 "$pelorin" 2>/dev/null || break; sleep 0.05; done
status=0
wait "$pelorin" || status=$?
pelorin=""
[ "$status" -eq 0 ] || fail "the program ended with status $status: $(cat "$work/pelorin.log")"
ok "Esc on the table ends the program"

echo "e2e.article ($mode): $passed passed, 0 failed; screenshots in $shots"
