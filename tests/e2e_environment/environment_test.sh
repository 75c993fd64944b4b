#!/usr/bin/env bash
# The real program started where users start it, on a copy of its folder under a path with
# spaces and Cyrillic names:
# - without a display (DISPLAY unset, naming a server that is not there, or garbage): a Russian
#   message naming the display, status 1, no core file;
# - without a session bus and with a fresh home: no bus is launched for it;
# - under LANG=C and LC_ALL=C: both WM_NAME and _NET_WM_NAME read ПЕЛОРИН.
#
# Usage: environment_test.sh PELORIN_EXECUTABLE
set -euo pipefail
# shellcheck source=../support/e2e.sh
source "$(dirname "$(readlink -f "${BASH_SOURCE[0]}")")/../support/e2e.sh"
exe="$(readlink -f "$1")"
appdir="$(dirname "$exe")"

e2e_enter_own_network "$0" "$@"

e2e_begin

copy="$work/Программа Пелорин"
mkdir -p "$copy"
cp -r "$exe" "$appdir/data" "$appdir/elem" "$appdir/Blank.html" "$appdir/Pelorin.mdb" "$copy/"

# ---- no display -----------------------------------------------------------------------------
pattern="$(cat /proc/sys/kernel/core_pattern)"
while IFS='|' read -r display expected; do
  log="$work/display.log"
  mkdir -p "$work/cwd"
  status=0
  (
    cd "$work/cwd"
    ulimit -c unlimited
    if [ "$display" = UNSET ]; then exec env -u DISPLAY -u WAYLAND_DISPLAY "$copy/Pelorin"
    else exec env -u WAYLAND_DISPLAY DISPLAY="$display" "$copy/Pelorin"; fi
  ) >"$log" 2>&1 || status=$?
  [ "$status" -eq 1 ] || fail "DISPLAY=$display: status $status, not 1"
  grep -qF "$expected" "$log" || fail "DISPLAY=$display: no message \"$expected\""
  case "$pattern" in
    /* | \|*) ;;
    *) [ -z "$(ls -A "$work/cwd")" ] || fail "DISPLAY=$display: a core file was left" ;;
  esac
  rm -rf "$work/cwd"
  ok "DISPLAY=$display: status 1, \"$expected\""
done <<'CASES'
UNSET|Пелорин: дисплей не задан (переменная окружения DISPLAY пуста).
:987|Пелорин: не удалось подключиться к дисплею «:987».
garbage|Пелорин: не удалось подключиться к дисплею «garbage».
CASES

e2e_start_xvfb "$work/xvfb.log" 1024x768x24 || fail "Xvfb did not start"
pids+=("$e2e_xvfb_pid")
export DISPLAY="$e2e_display"
# The tools read the titles as UTF-8 whatever the program's locale.
window_of() { LC_ALL=C.UTF-8 xdotool search --onlyvisible --pid "$1" 2>/dev/null | head -n1; }

# ---- no session bus -------------------------------------------------------------------------
command -v dbus-launch >/dev/null || fail "dbus-launch is not installed (scripts/setup installs dbus-x11)"
log="$work/bus.log"
home="$work/дом пользователя"
mkdir -p "$home"
# A bus launched for the program inherits its environment, this fresh home among it; the other
# buses of the machine (another test's session and accessibility buses, the user's own) come
# and go meanwhile and are none of its doing.
buses() {
  local p
  for p in $({ pgrep -x dbus-launch; pgrep -x dbus-daemon; } || true); do
    if grep -qszxF "HOME=$home" "/proc/$p/environ"; then echo "$p"; fi
  done | sort
}
buses >"$work/buses.before"
env -u DBUS_SESSION_BUS_ADDRESS HOME="$home" "$copy/Pelorin" >"$log" 2>&1 & pelorin=$!
pids+=($pelorin)
until_true 20 window_of "$pelorin" >/dev/null || fail "no window without a session bus"
# Qt asks for the bus as its window comes up; give a launch the moment it would take.
sleep 1
buses >"$work/buses.after"
new="$(comm -13 "$work/buses.before" "$work/buses.after")"
for p in $new; do pids+=("$p"); done
[ -z "$new" ] || fail "a session bus was launched: $(ps -o pid,args -p "$(echo $new | tr ' ' ,)")"
[ ! -e "$home/.dbus" ] || fail "the program wrote $home/.dbus"
ok "without a session bus none is launched and the fresh home stays empty"
kill "$pelorin"; wait "$pelorin" 2>/dev/null || true

# ---- the title under the C locale -----------------------------------------------------------
log="$work/title.log"
env LANG=C LC_ALL=C "$copy/Pelorin" >"$log" 2>&1 & pelorin=$!
pids+=($pelorin)
until_true 20 window_of "$pelorin" >/dev/null || fail "no window under LANG=C LC_ALL=C"
w="$(window_of "$pelorin")"
titles="$(LC_ALL=C.UTF-8 xprop -id "$w" WM_NAME _NET_WM_NAME)"
[ "$(echo "$titles" | grep -c '= "ПЕЛОРИН"$')" -eq 2 ] ||
  fail "under LANG=C LC_ALL=C the title reads: $titles"
ok "under LANG=C LC_ALL=C both WM_NAME and _NET_WM_NAME read ПЕЛОРИН"
kill "$pelorin"; wait "$pelorin" 2>/dev/null || true
echo "e2e.environment: $passed passed, 0 failed"
