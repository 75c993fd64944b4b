#!/usr/bin/env bash
# The real program read as a screen reader reads it, through AT-SPI (pyatspi), in an X server
# and a session bus of its own with the accessibility bus and registry on it: the tree of the
# main window holds all 109 cells by name at their places, the cell under a point is the one
# there, a search selects the cells found and says how many, a press on a cell opens its
# article as a dialog transient for the main window, and the article's text reads with its
# headings and table cells apart. Esc still closes the article.
#
# Usage: accessibility_test.sh PELORIN_EXECUTABLE CELL_PLACES_EXECUTABLE
set -euo pipefail
# shellcheck source=../support/e2e.sh
source "$(dirname "$(readlink -f "${BASH_SOURCE[0]}")")/../support/e2e.sh"
here="$(dirname "$(readlink -f "${BASH_SOURCE[0]}")")"
exe="$(readlink -f "$1")"
places_exe="$(readlink -f "$2")"
source_dir="$(dirname "$exe")"

e2e_enter_own_network "$0" "$@"
# A session bus of its own, ended with the script: the accessibility bus and the registry it
# starts on demand go with it.
if [ -z "${PELORIN_E2E_BUS:-}" ]; then
  command -v dbus-run-session >/dev/null || { echo "FAIL: dbus-run-session is missing" >&2; exit 1; }
  export PELORIN_E2E_BUS=1
  exec dbus-run-session -- bash "$0" "$@"
fi

e2e_begin
# The bus launcher, started on demand, puts the accessibility bus's socket into its runtime
# folder, or ~/.cache/at-spi/bus without one: a fixed place, shared with any other session of
# the user's. This test's own folder instead, before anything asks for that bus.
dbus-update-activation-environment XDG_RUNTIME_DIR 2>"$work/activation.err" ||
  fail "the session bus did not take the runtime folder: $(cat "$work/activation.err")"
python=/usr/bin/python3
"$python" -c 'import pyatspi' 2>/dev/null ||
  fail "pyatspi is not installed for $python (scripts/setup installs python3-pyatspi)"
[ -x /usr/libexec/at-spi-bus-launcher ] || fail "at-spi2-core is not installed (scripts/setup installs it)"
for f in data/ptm_fon.bmp Blank.html Pelorin.mdb; do
  [ -e "$source_dir/$f" ] || fail "$source_dir/$f is missing: build the targets pelorin_art and pelorin_data"
done

appdir="$work/Программа Пелорин"
mkdir -p "$appdir"
cp -r "$exe" "$source_dir/data" "$source_dir/elem" "$source_dir/Blank.html" "$source_dir/Pelorin.mdb" \
  "$appdir/"
"$places_exe" >"$work/places.tsv"

e2e_start_xvfb "$work/xvfb.log" 1024x768x24 || fail "Xvfb did not start"
pids+=("$e2e_xvfb_pid")
export DISPLAY="$e2e_display"

# Qt's bridge serves the tree while the desktop says a screen reader runs; here none says so.
log="$work/pelorin.log"
QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 "$appdir/Pelorin" >"$log" 2>&1 &
pelorin=$!
pids+=("$pelorin")
until_true 20 e2e_window_of_size 611x600 >/dev/null || fail "no main window appeared"
main="$(e2e_window_of_size 611x600)"

"$python" "$here/read_tree.py" "$work/places.tsv" "$work/tree.txt" 2>"$work/reader.err" ||
  { cat "$work/reader.err" >&2; fail "the screen reader's view is not as it should be (tree: $(wc -l <"$work/tree.txt" 2>/dev/null) lines)"; }
cat "$work/reader.err"
ok "AT-SPI: the cells, the search and the article read as they should"

until_true 10 e2e_window_of_size 640x480 >/dev/null || fail "the article window is not shown"
article="$(e2e_window_of_size 640x480)"
transient="$(xprop -id "$article" WM_TRANSIENT_FOR)"
[ "$(printf '%d' "${transient##* }")" = "$main" ] ||
  fail "the article window is not transient for the main window: $transient (main $main)"
ok "the article window is transient for the main window"
title="$(xprop -id "$article" _NET_WM_NAME)"
[ "$title" = '_NET_WM_NAME(UTF8_STRING) = "ПЕЛОРИН"' ] || fail "the article window's title: $title"
ok "the article window keeps its title"

xdotool key Escape
until_true 10 bash -c "! xdotool search --onlyvisible --pid $pelorin 2>/dev/null | while read -r id; do xdotool getwindowgeometry \$id; done | grep -q 'Geometry: 640x480'" ||
  fail "Esc did not close the article window"
alive "$pelorin" || fail "the program ended"
ok "Esc closes the article and the program goes on"
echo "passed: $passed"
