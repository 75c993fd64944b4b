#!/usr/bin/env bash
# How sharp the program is at twice the density: the program at QT_SCALE_FACTOR=2 on a
# 2560 x 1600 X server of its own, photographed, and for each region of its windows the share
# of pixels that differ from the region taken down to 1x and back up to 2x by nearest pixel.
# 0 % is a pixel-doubled picture, nothing finer than a logical pixel; text drawn at device
# resolution comes to some ten per cent and more, and so does a 1x picture enlarged smoothly,
# whose soft shades a second count, of differences above a tenth of the colour range, leaves
# out. It measures and asserts nothing.
#
# Usage: bench/hidpi/sharpness.sh [BUILD_DIR] [OUTPUT_FOLDER]
#   OUTPUT_FOLDER keeps the screenshots and each region's crop beside its 1x-and-back copy.
set -euo pipefail
here="$(dirname "$(readlink -f "${BASH_SOURCE[0]}")")"
# shellcheck source=../../tests/support/e2e.sh
source "$here/../../tests/support/e2e.sh"
# The running-instance claim and the X server's nearest way in are abstract sockets: a network
# namespace of its own keeps a program the user runs out of the way.
e2e_enter_own_network "$0" "$@"
build="$(readlink -f "${1:-build}")"
exe="$build/Pelorin/Pelorin"
e2e_begin
out="${2:-$work/out}"
mkdir -p "$out"
[ -x "$exe" ] || fail "$exe is missing: build the target Pelorin"

e2e_start_xvfb "$work/xvfb.log" 2560x1600x24 || fail "Xvfb did not start"
pids+=("$e2e_xvfb_pid")
export DISPLAY="$e2e_display"
unset QT_SCREEN_SCALE_FACTORS QT_AUTO_SCREEN_SCALE_FACTOR QT_ENABLE_HIGHDPI_SCALING
export QT_SCALE_FACTOR=2

X=0 Y=0
shot() { import -window root "$out/$1.png"; }
# Takes a screenshot and tells whether the device pixel (x, y) of the window at WX, WY shows
# the colour.
shows() {  # screenshot x y RRGGBB
  shot "$1"
  [ "$(convert "$out/$1.png" -depth 8 -format "%[hex:p{$((WX + $2)),$((WY + $3))}]" info:)" = "$4" ]
}

# One row: the region of a screenshot, in device pixels of the window at WX, WY; even places
# and sizes, so that each 2 x 2 block is one logical pixel.
rows=()
region() {  # what screenshot x y width height
  local what="$1" name="$2" crop="$5x$6+$((WX + $3))+$((WY + $4))" file
  file="$out/$name-$3-$4"
  convert "$out/$name.png" -crop "$crop" +repage "$file.png"
  # Each block's top-left pixel stands for it, as a logical point reads its top-left device pixel.
  convert "$file.png" -define sample:offset=0 -sample 50% -sample 200% "$file-1x.png"
  rows+=("$(printf '%5dx%-5d %7s %7s   %s' "$5" "$6" "$(share "$file" 0 $(($5 * $6)))" \
    "$(share "$file" 10 $(($5 * $6)))" "$what")")
}
# The share of the pixels of a crop that differ from its 1x-and-back copy by more than FUZZ %
# of the colour range.
share() {  # file fuzz pixels
  local differ
  differ="$({ compare -fuzz "$2%" -metric AE "$1.png" "$1-1x.png" null: 2>&1 || true; } | awk '{ printf "%d", $1 }')"
  awk -v d="$differ" -v n="$3" 'BEGIN { printf "%.1f %%", 100 * d / n }'
}

xdotool mousemove 5 5
log="$work/pelorin.log"
"$exe" >"$log" 2>&1 &
pids+=($!)
until_true 30 e2e_window_of_size 1222x1200 >/dev/null || fail "no main window of 1222x1200 appeared"
eval "$(xdotool getwindowgeometry --shell "$(e2e_window_of_size 1222x1200)")"
WX=$X WY=$Y
MX=$X MY=$Y
# Hydrogen's frame in its ordinary look: the table is drawn.
until_true 10 shows table 744 336 005825 || fail "the table was not drawn"
region "main window, whole" table 0 0 1222 1200
region "cell Na, its letters (inside the frame)" table 146 458 96 56

# Pointing at hydrogen: its frame in the s colour, the labels filled.
xdotool mousemove $((MX + 794)) $((MY + 366))
until_true 10 shows hover 744 336 7D014B || fail "hydrogen did not light under the pointer"
region "info label, Russian name (Водород)" hover 346 150 424 32
region "info label, Latin name" hover 338 204 294 32
region "cell H, lit under the pointer" hover 744 336 100 60

# Typed on the Latin keys of бор; the window has switched the layout to Russian. Boron lights.
xdotool mousemove $((MX + 934)) $((MY + 98))
xdotool click 1
sleep 0.2
xdotool type --delay 120 ',jh'
xdotool mousemove 5 5
until_true 10 shows search 344 396 754503 || fail "typing бор did not light boron"
region "search box, typed text (бор)" search 794 82 280 32

# Hydrogen's article, centred over the table: its cell picture's frame shows once it is drawn.
xdotool mousemove $((MX + 794)) $((MY + 366))
xdotool click 1
until_true 20 e2e_window_of_size 1280x960 >/dev/null || fail "no article window of 1280x960 appeared"
eval "$(xdotool getwindowgeometry --shell "$(e2e_window_of_size 1280x960)")"
WX=$X WY=$Y
until_true 10 shows article 900 100 005825 || fail "the article's cell picture did not appear"
region "article window, whole" article 0 0 1280 960
region "article, title strip" article 8 6 1220 36
region "article, text of the first paragraphs" article 40 156 800 224
region "article, cell picture" article 896 84 300 180
region "article, scroller" article 1244 44 34 914

xdotool key Escape
until_true 20 eval '! e2e_window_of_size 1280x960 >/dev/null' || fail "Esc did not close the article"
xdotool key Escape

echo "pixels that differ from the region taken to 1x and back by nearest pixel (0 % = pixel-doubled),"
echo "at all and by more than a tenth of the colour range (smooth shading counts only in the first):"
printf '%11s %9s %9s   %s\n' "device px" "at all" "> 10 %" region
printf '%s\n' "${rows[@]}"
echo "screenshots and crops in $out"
