#!/usr/bin/env bash
# The real program from the keyboard alone, in an X server of its own with or without a window
# manager, run from a folder whose name holds a space and Cyrillic letters, the pointer parked
# off its windows:
# - the arrow keys put the cursor's mark on fluorine and Ctrl+C copies its line;
# - Enter opens fluorine's article; Ctrl+A and Ctrl+C copy its text and its HTML, read back
#   with xclip; Esc closes it;
# - Ctrl+F, a Russian name typed and Enter open boron's article;
# - Esc on the table ends the program.
#
# Usage: keyboard_test.sh PELORIN_EXECUTABLE bare|wm [SCREENSHOT_FOLDER]
set -euo pipefail
# shellcheck source=../support/e2e.sh
source "$(dirname "$(readlink -f "${BASH_SOURCE[0]}")")/../support/e2e.sh"
exe="$(readlink -f "$1")"
source_dir="$(dirname "$exe")"

e2e_enter_own_network "$0" "$@"

e2e_begin
mode="${2:-bare}"
shots="${3:-$work/shots}/$mode"
mkdir -p "$shots"
command -v xclip >/dev/null || fail "xclip is not installed (scripts/setup installs it)"
for f in data/ptm_fon.bmp Blank.html Pelorin.mdb; do
  [ -e "$source_dir/$f" ] || fail "$source_dir/$f is missing: build the targets pelorin_art and pelorin_data"
done

appdir="$work/Программа Пелорин"
mkdir -p "$appdir"
cp -r "$exe" "$source_dir/data" "$source_dir/elem" "$source_dir/Blank.html" "$source_dir/Pelorin.mdb" "$appdir/"

e2e_start_xvfb "$work/xvfb.log" 1024x768x24 || fail "Xvfb did not start"
pids+=("$e2e_xvfb_pid")
export DISPLAY="$e2e_display"
# The pointer stays in the corner, off both windows, from before the program starts.
xdotool mousemove 1020 764
if [ "$mode" = wm ]; then
  command -v openbox >/dev/null || fail "openbox is not installed (scripts/setup installs it)"
  openbox --sm-disable >"$work/openbox.log" 2>&1 &
  pids+=($!)
  managed() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q window; }
  until_true 10 managed || fail "openbox did not start"
  # Openbox names itself before it manages windows; a window mapped in between stays unmapped.
  sleep 0.5
fi

log="$work/pelorin.log"
"$appdir/Pelorin" >"$log" 2>&1 &
pelorin=$!
pids+=("$pelorin")

shown() { alive "$pelorin" || fail "the program ended"; e2e_window_of_size "$1" >/dev/null; }
gone() { ! e2e_window_of_size "$1" >/dev/null; }
clipboard() { xclip -o -selection clipboard "$@" 2>/dev/null; }
# Read to its end: grep -q would leave at the first match, and xclip, writing the rest of a
# long copy into the closed pipe, would end on SIGPIPE and fail the pipeline.
clipboard_holds() { clipboard "${@:2}" | grep -F -- "$1" >/dev/null; }

until_true 20 shown 611x600 || fail "no main window appeared"
main="$(e2e_window_of_size 611x600)"
X=0 Y=0
eval "$(xdotool getwindowgeometry --shell "$main")"
MX=$X MY=$Y
# The text colour of a cell at rest, and fluorine's cell: the seventh of the second row.
ink=4B3B20
fx=$((72 + 50 * 6)) fy=$((168 + 30))
# Pixels of the text's colour on the row two pixels inside the top of fluorine's cell.
mark_pixels() {  # shot
  convert "$shots/$1.png" -crop "46x1+$((MX + fx + 2))+$((MY + fy + 2))" +repage -depth 8 txt:- |
    grep -ci "#$ink" || true
}

# ---- the cursor and Ctrl+C on the table ------------------------------------------------------
until_true 10 test "$(xdotool getwindowfocus 2>/dev/null)" = "$main" ||
  fail "the main window does not have the keyboard focus"
import -window root "$shots/before.png"
xdotool key Down Down
sleep 0.4
import -window root "$shots/fluorine.png"
before="$(mark_pixels before)" after="$(mark_pixels fluorine)"
[ "$after" -ge $((before + 8)) ] ||
  fail "no focus mark on fluorine: $after pixels of #$ink in its top row, $before before the keys"
xdotool key ctrl+c
until_true 5 clipboard_holds "Фтор (F), Fluorum, 9, 18,998" ||
  fail "Ctrl+C on the table left \"$(clipboard || true)\" on the clipboard"
ok "($mode) two Down keys mark fluorine ($before then $after pixels of its ink); Ctrl+C copies its line"

# ---- Enter opens the article; Ctrl+A, Ctrl+C; Esc ------------------------------------------
xdotool key Return
until_true 20 shown 640x480 || fail "Enter did not open fluorine's article"
sleep 0.8
xdotool key ctrl+a ctrl+c
until_true 5 clipboard_holds "Фтор (лат. Fluorum) — химический элемент" ||
  fail "Ctrl+A, Ctrl+C in the article copied \"$(clipboard | head -c 300 || true)\""
clipboard_holds "<h1>Фтор</h1>" -t text/html ||
  fail "the copy has no HTML with the heading: \"$(clipboard -t text/html | head -c 300 || true)\""
ok "($mode) Enter opens fluorine's article; Ctrl+A, Ctrl+C copy its text and its HTML"
xdotool key Escape
until_true 10 gone 640x480 || fail "Esc did not close the article"
ok "($mode) Esc closes the article"

# ---- the search box -------------------------------------------------------------------------
xdotool key ctrl+f
xdotool type --delay 50 "бор"
sleep 0.3
xdotool key Return
until_true 20 shown 640x480 || fail "Enter in the search box opened no article"
sleep 0.8
xdotool key ctrl+a ctrl+c
until_true 5 clipboard_holds "Бор (лат. Borum)" ||
  fail "Enter in the search box did not open boron's article: \"$(clipboard | head -c 200 || true)\""
xdotool key Escape
until_true 10 gone 640x480 || fail "Esc did not close boron's article"
ok "($mode) Ctrl+F, \"бор\" and Enter open boron's article"

# ---- the end ----------------------------------------------------------------------------------
xdotool key Escape
until_true 10 ended "$pelorin" || fail "Esc on the table did not end the program"
status=0
wait "$pelorin" || status=$?
[ "$status" -eq 0 ] || fail "the program ended with status $status"
ok "($mode) Esc on the table ends the program"

echo "e2e.keyboard ($mode): $passed passed, 0 failed; screenshots in $shots"
