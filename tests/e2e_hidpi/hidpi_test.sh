#!/usr/bin/env bash
# The real program on a 2560 x 1600 screen at twice the density, without a window manager,
# started afresh for each of the three ways a user gets there: QT_SCALE_FACTOR=2,
# QT_SCREEN_SCALE_FACTORS=2, and "Xft.dpi: 192" in the X resources with no Qt variable set.
# Each time: the main window is 1222 x 1200 device pixels and centred; pointing at hydrogen's
# logical place times two lights hydrogen and no neighbour and fills the info label; the
# title strip moves the window by the drag, from its last logical pixel and not past it; a click
# on hydrogen opens its article at 1280 x 960, which Esc closes; Esc ends the program.
# Everything the screen shows is read at device coordinates, every place is given logically.
#
# Usage: hidpi_test.sh PELORIN_EXECUTABLE [SCREENSHOT_FOLDER]
set -euo pipefail
# shellcheck source=../support/e2e.sh
source "$(dirname "$(readlink -f "${BASH_SOURCE[0]}")")/../support/e2e.sh"
e2e_enter_own_network "$0" "$@"
exe="$(readlink -f "$1")"
appdir="$(dirname "$exe")"

e2e_begin
shots="${2:-$work/shots}"
mkdir -p "$shots"
for f in data/ptm_fon.bmp data/close.bmp Blank.html Pelorin.mdb; do
  [ -e "$appdir/$f" ] || fail "$appdir/$f is missing: build the targets pelorin_art and pelorin_data"
done

e2e_start_xvfb "$work/xvfb.log" 2560x1600x24 || fail "Xvfb did not start"
pids+=("$e2e_xvfb_pid")
export DISPLAY="$e2e_display"

# Nothing of the caller's may choose the ratio for Qt but the way under test.
unset QT_SCALE_FACTOR QT_SCREEN_SCALE_FACTORS QT_AUTO_SCREEN_SCALE_FACTOR QT_ENABLE_HIGHDPI_SCALING \
  QT_SCALE_FACTOR_ROUNDING_POLICY QT_USE_PHYSICAL_DPI QT_FONT_DPI

simple=005825 s_ink=7D014B s_tint=FDC6ED
X=0 Y=0 WIDTH=0 HEIGHT=0

any_window() { xdotool search --onlyvisible --name '^ПЕЛОРИН$' 2>/dev/null | head -n1 | grep .; }
geometry() { eval "$(xdotool getwindowgeometry --shell "$1")"; }

shot() { import -window root "$shots/$1.png"; }
# Colours of pixels of a screenshot as RRGGBB, at device coordinates in the window at MX, MY.
colours() {  # screenshot x,y...
  local f="$shots/$1.png" format="" p
  shift
  for p in "$@"; do format+="%[hex:p{$((MX + ${p%,*})),$((MY + ${p#*,}))}] "; done
  convert "$f" -depth 8 -format "${format% }" info:
}
# Takes a screenshot and tells whether the pixels show the colours: "x,y=RRGGBB"...
shows() {  # screenshot x,y=RRGGBB...
  local name="$1" points=() wanted="" p
  shift
  for p in "$@"; do points+=("${p%=*}"); wanted+="${p#*=} "; done
  shot "$name"
  [ "$(colours "$name" "${points[@]}")" = "${wanted% }" ]
}
# How many pixels of one device-pixel area of the window differ between two screenshots.
area_diff() {  # shotA shotB x y width height
  local crop="$5x$6+$((MX + $3))+$((MY + $4))"
  convert "$shots/$1.png" -crop "$crop" +repage "$work/a.png"
  convert "$shots/$2.png" -crop "$crop" +repage "$work/b.png"
  # ImageMagick may write a large count in exponent form; awk reads either.
  { compare -metric AE "$work/a.png" "$work/b.png" null: 2>&1 || true; } | awk '{ printf "%d", $1 }'
}
# Takes a screenshot and tells whether it shows the pixels and the info label as asked: changed
# (in over 200 pixels) or as-before, both against the first look, $way-away.
way="" changed=0
looks() {  # screenshot changed|as-before x,y=RRGGBB...
  local file="$1" label="$2"
  shift 2
  changed=-1
  shows "$file" "$@" || return 1
  changed="$(area_diff "$way-away" "$file" "${label_area[@]}")"
  if [ "$label" = changed ]; then [ "$changed" -gt 200 ]; else [ "$changed" -eq 0 ]; fi
}
# A place given logically, pointed at on the screen in device pixels.
point() { xdotool mousemove $((MX + 2 * $1)) $((MY + 2 * $2)); }

# Presses at the device pixel (x, y) of the window and moves by (dx, dy) device pixels in four
# steps. Deltas stay even: a window's place is a whole logical pixel, so an odd device delta
# has no exact answer.
drag() {  # x y dx dy
  xdotool mousemove $((MX + $1)) $((MY + $2)); sleep 0.1
  xdotool mousedown 1; sleep 0.1
  for _ in 1 2 3 4; do xdotool mousemove_relative -- $(($3 / 4)) $(($4 / 4)); sleep 0.05; done
  xdotool mouseup 1
}
at() { geometry "$main"; [ "$X,$Y" = "$1,$2" ]; }

# Hydrogen's cell: logically 50 x 30 at (372, 168) in a one-pixel frame, helium right of it and
# fluorine below. Read are the outer device pixels of its frame and its fill two logical
# pixels inside, which a cell drawn at device resolution and a 1x cell enlarged smoothly both
# show in their own colours; the frame's inner device pixels are the enlarging's business.
hydrogen_lit=("744,336=$s_ink" "843,395=$s_ink" "748,340=$s_tint" "838,390=$s_tint"
  "844,336=$simple" "744,396=$simple")
hydrogen_plain=("744,336=$simple" "843,395=$simple" "748,340=FFFFFF" "838,390=FFFFFF"
  "844,336=$simple" "744,396=$simple")
# Label_NameRus, logically 212 x 16 at (173, 75).
label_area=(346 150 424 32)

run_way() {  # how the screen's ratio comes to the program, a name for its screenshots
  local how="$1" pelorin article status
  way="$2"
  # Resources are read once, at start: each start sees only those of its own way.
  xrdb -nocpp -remove 2>/dev/null || true
  case "$how" in
    Xft.dpi:*) echo "$how" | xrdb -nocpp -merge || fail "xrdb did not take $how" ;;
  esac
  # Away from the window, so that the first look has no cell lit.
  xdotool mousemove 5 5
  log="$work/pelorin-$way.log"
  case "$how" in
    QT_*) env "$how" "$exe" >"$log" 2>&1 & ;;
    *) "$exe" >"$log" 2>&1 & ;;
  esac
  pelorin=$!
  pids+=("$pelorin")
  until_true 30 any_window >/dev/null || fail "$how: no window titled ПЕЛОРИН appeared"
  main="$(any_window)"
  geometry "$main"
  # Xft.dpi: 192 gives Qt 6 a ratio of exactly 2 (192 / 96): no rounding policy plays in.
  [ "${WIDTH}x${HEIGHT}" = 1222x1200 ] || fail "$how: the window is ${WIDTH}x${HEIGHT}, not 1222x1200"
  # Centred logically, on a screen of 1280 x 800: (334, 100), the half pixel dropped.
  [ "$X,$Y" = 668,200 ] || fail "$how: the window is at $X,$Y, not centred at 668,200"
  MX=$X MY=$Y
  ok "$how: the window is 1222x1200, centred at $X,$Y"

  until_true 5 shows "$way-away" "${hydrogen_plain[@]}" ||
    fail "$how: hydrogen's cell is not drawn in its ordinary look: $(colours "$way-away" "${hydrogen_plain[@]%=*}")"
  point 397 183
  until_true 5 looks "$way-hover" changed "${hydrogen_lit[@]}" ||
    fail "$how: pointing at hydrogen shows $(colours "$way-hover" "${hydrogen_lit[@]%=*}"), not ${hydrogen_lit[*]}, and the info label changed in $changed pixels"
  ok "$how: pointing at hydrogen lights it alone, and the info label shows ($changed pixels)"

  # Leaving empties the label again.
  xdotool mousemove 5 5
  until_true 5 looks "$way-left" as-before "${hydrogen_plain[@]}" ||
    fail "$how: after the pointer left, hydrogen shows $(colours "$way-left" "${hydrogen_plain[@]%=*}") and the info label differs in $changed pixels"

  # The strip is logically 0..588 x 0..20. Its edges are pressed at the top-left device pixel
  # of a logical pixel, where the pointer's logical place is whole. A press that moves nothing
  # is followed by one that moves: the window must then stand where the second drag alone
  # takes it.
  drag 600 20 40 32
  until_true 10 at $((MX + 40)) $((MY + 32)) ||
    fail "$how: a drag of the strip by 40,32 moved the window from $MX,$MY to $X,$Y"
  MX=$X MY=$Y
  drag 1176 40 -20 -12
  until_true 10 at $((MX - 20)) $((MY - 12)) ||
    fail "$how: a drag from device (1176, 40) by -20,-12 left the window at $X,$Y, not $((MX - 20)),$((MY - 12))"
  MX=$X MY=$Y
  drag 1178 40 40 40
  drag 1176 42 40 40
  drag 600 20 -20 -20
  until_true 10 at $((MX - 20)) $((MY - 20)) ||
    fail "$how: presses at device (1178, 40) and (1176, 42) moved the window: it is at $X,$Y, not $((MX - 20)),$((MY - 20))"
  MX=$X MY=$Y
  ok "$how: the title strip moves the window by the drag, from logical (588, 20) and not past it"

  point 397 183
  xdotool click 1
  until_true 20 e2e_window_of_size 1280x960 >/dev/null || {
    shot "$way-no-article"
    fail "$how: no article window of 1280x960 after a click on hydrogen (windows: $(xdotool search --onlyvisible --name '^ПЕЛОРИН$' getwindowgeometry %@ 2>&1 | grep Geometry | tr '\n' ' '))"
  }
  article="$(e2e_window_of_size 1280x960)"
  geometry "$article"
  # Centred over the table logically: (611 - 640) / 2 and (600 - 480) / 2, towards zero.
  [ "$X,$Y" = "$((MX - 28)),$((MY + 120))" ] ||
    fail "$how: the article window is at $X,$Y, not centred over the table at $((MX - 28)),$((MY + 120))"
  shot "$way-article"
  xdotool key Escape
  until_true 20 eval '! e2e_window_of_size 1280x960 >/dev/null' || fail "$how: Esc did not close the article window"
  ok "$how: a click on hydrogen opens its article at 1280x960 at $X,$Y; Esc closes it"

  alive "$pelorin" || fail "$how: the program ended with the article"
  xdotool key Escape
  until_true 20 ended "$pelorin" || fail "$how: the program still runs after Esc"
  status=0
  wait "$pelorin" || status=$?
  [ "$status" -eq 0 ] || fail "$how: the program ended with status $status"
  ok "$how: Esc on the table ends the program"
}

run_way "QT_SCALE_FACTOR=2" scale-factor
run_way "QT_SCREEN_SCALE_FACTORS=2" screen-factors
run_way "Xft.dpi: 192" xft-dpi
echo "e2e.hidpi: $passed passed, 0 failed; screenshots in $shots"
