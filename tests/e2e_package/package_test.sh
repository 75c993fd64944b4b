#!/usr/bin/env bash
# The Debian package as a user meets it: built by CPack from the build tree, checked by
# lintian, desktop-file-validate and appstreamcli, unpacked into a scratch root whose path has
# spaces and Cyrillic, and run from there, read-only, in an X server of its own, from another
# folder: the window with its art, its X class matching the desktop entry and its icon the
# installed one; pelorin-db answers --help and refuses an import into the read-only folder.
# Sizes are printed, not judged.
#
# Usage: package_test.sh BUILD_DIR [ARTEFACT_FOLDER]
set -euo pipefail
# shellcheck source=../support/e2e.sh
source "$(dirname "$(readlink -f "${BASH_SOURCE[0]}")")/../support/e2e.sh"
build="$(readlink -f "$1")"
work="$(mktemp -d)"
keep="${2:-$work/kept}"
mkdir -p "$keep"

pelorin=""
xvfb=""
cleanup() {
  [ -n "$pelorin" ] && kill "$pelorin" 2>/dev/null || true
  [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null || true
  [ -n "$pelorin" ] && wait "$pelorin" 2>/dev/null || true
  [ -n "$xvfb" ] && wait "$xvfb" 2>/dev/null || true
  e2e_release_displays
  chmod -R u+w "$work" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 130' INT TERM
fail() { echo "FAIL: $*" >&2; e2e_show_logs "$work"; exit 1; }
passed=0
ok() { echo "ok: $*"; passed=$((passed + 1)); }

# ---- the package -------------------------------------------------------------------------
cpack --config "$build/CPackConfig.cmake" -G DEB -B "$work/out" >"$work/cpack.log" 2>&1 ||
  fail "cpack failed: $(tail -n 20 "$work/cpack.log")"
arch="$(dpkg --print-architecture)"
debs=("$work"/out/pelorin_*_"$arch".deb)
[ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || fail "no single pelorin_VERSION_$arch.deb: $(ls "$work/out")"
deb="${debs[0]}"
version="$(dpkg-deb -f "$deb" Version)"
[ "$(basename "$deb")" = "pelorin_${version}_${arch}.deb" ] || fail "package named $(basename "$deb")"
cp "$deb" "$keep/"
depends="$(dpkg-deb -f "$deb" Depends)"
for d in libc6 libqt6core6 libqt6gui6 libqt6widgets6 libstdc++6 qt6-qpa-plugins fonts-liberation; do
  [[ ", $depends," == *", $d "* || ", $depends," == *", $d,"* ]] || fail "Depends lacks $d: $depends"
done
ok "$(basename "$deb"), depending on the libraries its binaries use: $depends"

contents="$(dpkg-deb -c "$deb")"
expect_entry() { grep -qE "$1" <<<"$contents" || fail "the package lacks $1"; }
expect_entry ' \./usr/bin/pelorin -> \.\./lib/pelorin/Pelorin$'
expect_entry '^-rwxr-xr-x .* \./usr/lib/pelorin/Pelorin$'
expect_entry '^-rwxr-xr-x .* \./usr/bin/pelorin-db$'
expect_entry ' \./usr/lib/pelorin/Pelorin\.mdb$'
expect_entry ' \./usr/lib/pelorin/data/ptm_fon\.bmp$'
expect_entry ' \./usr/share/man/man1/pelorin\.1\.gz$'
expect_entry ' \./usr/share/man/man1/pelorin-db\.1\.gz$'
expect_entry ' \./usr/share/doc/pelorin/copyright$'
expect_entry ' \./usr/share/doc/pelorin/changelog\.gz$'
expect_entry ' \./usr/share/applications/ru\.pelorin\.Pelorin\.desktop$'
expect_entry ' \./usr/share/metainfo/ru\.pelorin\.Pelorin\.metainfo\.xml$'
for size in 16 32 48 64 128 256; do
  expect_entry " \./usr/share/icons/hicolor/${size}x${size}/apps/ru\.pelorin\.Pelorin\.png$"
done
expect_entry ' \./usr/share/icons/hicolor/scalable/apps/ru\.pelorin\.Pelorin\.svg$'
owners="$(awk '{print $2}' <<<"$contents" | sort -u)"
[ "$owners" = "root/root" ] || fail "files owned by $owners"
ok "the package holds the program folder, both commands, manual pages, desktop entry, metainfo and icons, owned by root"

# lintian: errors fail; what else it says is shown.
lintian --tag-display-limit 0 --fail-on error "$deb" >"$work/lintian.log" 2>"$work/lintian.err" ||
  fail "lintian reports errors: $(cat "$work/lintian.log" "$work/lintian.err")"
if [ -s "$work/lintian.log" ]; then
  echo "lintian, remaining tags:"; sed 's/^/  /' "$work/lintian.log"
fi
ok "lintian finds no error"

# ---- unpacked into a scratch root --------------------------------------------------------
root="$work/корень пакета"
mkdir -p "$root"
dpkg -x "$deb" "$root"
usr="$root/usr"
entry="$usr/share/applications/ru.pelorin.Pelorin.desktop"
metainfo="$usr/share/metainfo/ru.pelorin.Pelorin.metainfo.xml"
desktop-file-validate "$entry" >"$work/dfv.log" 2>&1 || fail "desktop-file-validate: $(cat "$work/dfv.log")"
grep -v ': hint: ' "$work/dfv.log" | grep -q . && fail "desktop-file-validate warns: $(cat "$work/dfv.log")"
appstreamcli validate --no-net "$metainfo" >"$work/asv.log" 2>&1 ||
  fail "appstreamcli validate: $(cat "$work/asv.log")"
key() { sed -n "s/^$1=//p" "$entry"; }
[ "$(key 'Name\[ru\]')" = "Пелорин" ] || fail "Russian name: $(key 'Name\[ru\]')"
[[ "$(key 'Comment\[ru\]')" == *"химических элементов"* ]] || fail "Russian comment: $(key 'Comment\[ru\]')"
[[ ";$(key Categories)" == *";Education;"* && ";$(key Categories)" == *";Science;"* ]] || fail "categories: $(key Categories)"
[[ "$(key Keywords)" == *"chemistry"* && "$(key 'Keywords\[ru\]')" == *"химия"* ]] || fail "keywords"
icon_name="$(key Icon)"
wm_class="$(key StartupWMClass)"
[ -x "$usr/bin/$(key Exec)" ] || fail "Exec=$(key Exec) is not in usr/bin"
for size in 16 32 48 64 128 256; do
  [ -f "$usr/share/icons/hicolor/${size}x${size}/apps/$icon_name.png" ] || fail "no ${size}px icon $icon_name"
done
grep -q "<launchable type=\"desktop-id\">$(basename "$entry")</launchable>" "$metainfo" || fail "metainfo does not launch $(basename "$entry")"
grep -q '<description>' "$metainfo" && grep -q '<p xml:lang="ru">' "$metainfo" && grep -q '<screenshot ' "$metainfo" ||
  fail "metainfo lacks a description in both languages or a screenshot"
for page in pelorin pelorin-db; do
  warnings="$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$usr/share/man/man1/$page.1.gz" 2>&1 >/dev/null)"
  [ -z "$warnings" ] || fail "man page $page: $warnings"
done
help="$("$usr/bin/pelorin-db" --help)" || fail "pelorin-db --help failed"
[[ "$help" == Использование:\ pelorin-db* ]] || fail "pelorin-db --help says: $help"
ok "desktop entry and metainfo validate; Icon=$icon_name, StartupWMClass=$wm_class; manual pages render; pelorin-db --help runs"

# ---- run read-only, from another folder ---------------------------------------------------
# The scratch root is bind-mounted read-only in a mount namespace of the program's own (root
# would write through mere permissions); a network namespace of its own keeps its
# single-instance claim apart from any other copy running meanwhile. Where namespaces are not
# allowed, a user other than root gets the root's write permissions taken away instead.
if unshare -mn true 2>/dev/null; then ro=(unshare -mn); ro_mode=mount
elif unshare -rmn true 2>/dev/null; then ro=(unshare -rmn); ro_mode=mount
elif [ "$(id -u)" -ne 0 ]; then ro=(); ro_mode=permissions; chmod -R a-w "$root"
else
  ro=(); ro_mode=none
  echo "NOTE: no mount namespace for root here: the program runs with its folder writable, the read-only checks are left out"
fi
readonly_run() {  # command and arguments, run with the scratch root read-only
  "${ro[@]}" bash -c '
    mode="$1" root="$2"; shift 2
    if [ "$mode" = mount ]; then
      mount --bind "$root" "$root" && mount -o remount,bind,ro "$root" || exit 97
    fi
    if [ "$mode" != none ] && touch "$root/usr/lib/pelorin/written" 2>/dev/null; then exit 98; fi
    exec "$@"' _ "$ro_mode" "$root" "$@"
}
elsewhere="$work/другая папка"
mkdir -p "$elsewhere"

if [ "$ro_mode" != none ]; then
  set +e
  (cd "$elsewhere" && readonly_run "$usr/bin/pelorin-db" import "$usr/lib/pelorin") >"$work/import.out" 2>"$work/import.err"
  status=$?
  set -e
  [ "$status" -ne 97 ] || fail "the read-only bind mount failed"
  [ "$status" -ne 98 ] || fail "the scratch root was still writable"
  [ "$status" -eq 1 ] || fail "pelorin-db import in the read-only folder ended with $status: $(cat "$work/import.err")"
  grep -q "Статьи не загружены: база данных «/.*/usr/lib/pelorin/Pelorin.mdb» доступна только для чтения" "$work/import.err" ||
    fail "pelorin-db import said: $(cat "$work/import.err")"
  [ ! -s "$work/import.out" ] || fail "pelorin-db import stored something: $(cat "$work/import.out")"
  ok "an import into the read-only folder ($ro_mode) is refused in Russian: $(head -c 120 "$work/import.err")…"
fi

e2e_start_xvfb "$work/xvfb.log" 1024x768x24 || fail "Xvfb did not start"
xvfb=$e2e_xvfb_pid
export DISPLAY="$e2e_display"
# A UTF-8 locale: with one that is not installed, Qt writes the title into WM_NAME as Latin-1.
export QT_QPA_PLATFORM=xcb LANG=C.UTF-8
export XDG_RUNTIME_DIR="$work/run"
mkdir -m 700 -p "$XDG_RUNTIME_DIR"

cd "$elsewhere"
readonly_run "$usr/bin/pelorin" >"$work/pelorin.log" 2>&1 &
pelorin=$!
cd "$work"
win=""
for _ in $(seq 200); do
  win="$(xdotool search --onlyvisible --name '^ПЕЛОРИН$' 2>/dev/null | head -n1 || true)"
  [ -n "$win" ] && break
  kill -0 "$pelorin" 2>/dev/null || fail "the program ended at start: $(cat "$work/pelorin.log")"
  sleep 0.05
done
[ -n "$win" ] || fail "no window titled ПЕЛОРИН appeared"
sleep 0.7
# One window only: an error box (about the database, say) would be a second of that title.
[ "$(xdotool search --onlyvisible --name '^ПЕЛОРИН$' | wc -l)" -eq 1 ] ||
  fail "more than one window: $(cat "$work/pelorin.log")"
eval "$(xdotool getwindowgeometry --shell "$win")"
[ "${WIDTH}x${HEIGHT}" = "611x600" ] || fail "window is ${WIDTH}x${HEIGHT}"
ok "bin/pelorin, started from another folder with its own folder $([ "$ro_mode" = none ] && echo writable || echo "read-only ($ro_mode)"), shows the window"

class="$(xprop -id "$win" WM_CLASS)"
[ "$class" = "WM_CLASS(STRING) = \"pelorin\", \"$wm_class\"" ] || fail "window class: $class, the entry says $wm_class"
# X11 has no property for the desktop file name (Wayland's app id); the program must at least
# carry the entry's name to give it.
grep -qaF "$(basename "$entry" .desktop)" "$usr/lib/pelorin/Pelorin" ||
  fail "the program does not name its desktop entry $(basename "$entry" .desktop)"
ok "the window's class is $wm_class, as the desktop entry's StartupWMClass; the program names the entry"

# The icon the window offers the desktop: every installed size, pixel for pixel where opaque.
xprop -id "$win" -notype 32c _NET_WM_ICON | sed 's/^[^=]*= //; s/, /\n/g' >"$work/icon.values"
sizes="$(awk 'NR == next_at { w = $1 } NR == next_at + 1 { print w "x" $1; next_at = NR + 1 + w * $1 }
              BEGIN { next_at = 1 }' "$work/icon.values" | sort -n | tr '\n' ' ')"
[ "$sizes" = "16x16 32x32 48x48 64x64 128x128 256x256 " ] || fail "window icon sizes: $sizes"
# The 16-pixel picture, wherever it is in the list, as AARRGGBB per pixel.
awk 'NR == next_at { w = $1 } NR == next_at + 1 { h = $1; first = NR + 1; next_at = NR + 1 + w * h;
                    take = (w == 16) }
     take && NR >= first && NR < next_at { printf "%08X\n", $1 }
     BEGIN { next_at = 1 }' "$work/icon.values" >"$work/icon16.window"
convert "$usr/share/icons/hicolor/16x16/apps/$icon_name.png" -depth 8 txt:- |
  sed -n 's/^[0-9]*,[0-9]*: ([^)]*) *#\(......\)\(..\).*/\2\1/p' >"$work/icon16.installed"
[ "$(wc -l <"$work/icon16.window")" -eq 256 ] && [ "$(wc -l <"$work/icon16.installed")" -eq 256 ] ||
  fail "16 px icons of $(wc -l <"$work/icon16.window") and $(wc -l <"$work/icon16.installed") pixels"
differ="$(paste "$work/icon16.window" "$work/icon16.installed" | awk '$2 ~ /^FF/ && $1 != $2' | wc -l)"
opaque="$(grep -c '^FF' "$work/icon16.installed")"
[ "$differ" -eq 0 ] && [ "$opaque" -gt 150 ] || fail "$differ of $opaque opaque pixels of the window's 16 px icon differ"
ok "the window's icon comes in $sizes; its 16 px picture is the installed one ($opaque opaque pixels alike)"

# The art: background pixels of the screenshot are the installed ptm_fon.bmp's, and pointing
# at sodium lights its cell in the s colours.
shot="$keep/screenshot.png"
import -window "$win" "$shot"
art="$usr/lib/pelorin/data/ptm_fon.bmp"
pixel() { convert "$1" -crop "1x1+$2+$3" +repage -depth 8 -format '%[hex:p{0,0}]' info:; }
for at in "2 10" "0 300" "610 300" "15 125" "300 599" "60 150" "30 560"; do
  set -- $at
  [ "$(pixel "$shot" "$1" "$2")" = "$(pixel "$art" "$1" "$2")" ] ||
    fail "window pixel ($1, $2) is $(pixel "$shot" "$1" "$2"), the art's $(pixel "$art" "$1" "$2")"
done
xdotool mousemove $((X + 97)) $((Y + 233)); sleep 0.4
import -window "$win" "$work/hover.png"
[ "$(pixel "$work/hover.png" 72 228)" = "7D014B" ] && [ "$(pixel "$work/hover.png" 73 229)" = "FDC6ED" ] ||
  fail "sodium under the pointer shows $(pixel "$work/hover.png" 72 228) on $(pixel "$work/hover.png" 73 229)"
cp "$work/hover.png" "$keep/screenshot-sodium.png"
ok "the window shows the installed art, and pointing at sodium lights it"

xdotool key Escape
for _ in $(seq 100); do kill -0 "$pelorin" 2>/dev/null || break; sleep 0.05; done
kill -0 "$pelorin" 2>/dev/null && fail "the program still runs after Esc"
status=0
wait "$pelorin" || status=$?
pelorin=""
[ "$status" -eq 0 ] || fail "the program ended with status $status: $(cat "$work/pelorin.log")"
ok "Esc ended the program"

# ---- sizes, for the record ---------------------------------------------------------------
kib() { du -sk "$1" | cut -f1; }
echo "sizes: package $(( $(stat -c %s "$deb") / 1024 )) KiB; installed $(kib "$usr") KiB" \
     "(Installed-Size $(dpkg-deb -f "$deb" Installed-Size) KiB), of which the program folder" \
     "$(kib "$usr/lib/pelorin") KiB; the build's program folder $(kib "$build/Pelorin") KiB"
echo "e2e.package: $passed passed, 0 failed; package and screenshots in $keep"
