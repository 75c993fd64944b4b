#!/usr/bin/env bash
# The database password and its key in the real program's memory, under Xvfb, on a copy of the
# program folder (a path with spaces and Cyrillic names) whose database has a password of its
# own:
# - with the right password, an article open: the password is nowhere in the process's memory
#   nor in its environment, the program's own hex text of the key neither, and the key itself
#   only where the engine keeps it for the open database (its read and write contexts);
# - with a wrong password, its error box up: neither that password nor its key is anywhere;
# - the process leaves no core file when it crashes.
# Reading another process's memory (it is not dumpable) takes root.
#
# Usage: secrets_test.sh PELORIN_EXECUTABLE PELORIN_DB SECRET_SCAN
set -euo pipefail
# shellcheck source=../support/e2e.sh
source "$(dirname "$(readlink -f "${BASH_SOURCE[0]}")")/../support/e2e.sh"
exe="$(readlink -f "$1")"
tool="$(readlink -f "$2")"
scan="$(readlink -f "$3")"
appdir="$(dirname "$exe")"

if [ "$(id -u)" -ne 0 ]; then
  echo "SKIP: reading a non-dumpable process's memory needs root (CI runs this test as root)"
  exit 77
fi

if [ -z "${PELORIN_E2E_INNER:-}" ]; then
  export PELORIN_E2E_INNER=1
  if unshare -n true 2>/dev/null; then exec unshare -n bash "$0" "$@"; fi
fi

e2e_begin

copy="$work/Программа Пелорин с паролем"
mkdir -p "$copy"
cp -r "$exe" "$appdir/data" "$appdir/elem" "$appdir/Blank.html" "$appdir/Pelorin.mdb" "$copy/"
password="Зв3здный пароль Пелорина 7319"
wrong="не тот пароль 4682"
PELORIN_NEW_DATABASE_PASSWORD="$password" "$tool" passwd "$copy" >"$work/passwd.log" 2>&1 ||
  fail "pelorin-db passwd failed: $(cat "$work/passwd.log")"

e2e_start_xvfb "$work/xvfb.log" 1024x768x24 || fail "Xvfb did not start"
pids+=("$e2e_xvfb_pid")
export DISPLAY="$e2e_display"

# The counts of the scan's last line: password raw HEX hex.
scan_counts() {  # pid password output-file
  "$scan" "$1" "$copy/Pelorin.mdb" "$2" >"$3" 2>&1 || true
  sed -n 's/.*finds: password \([0-9]*\) raw \([0-9]*\) HEX \([0-9]*\) hex \([0-9]*\)$/\1 \2 \3 \4/p' "$3"
}

# ---- the right password, an article open ----------------------------------------------------
log="$work/right.log"
PELORIN_DATABASE_PASSWORD="$password" "$copy/Pelorin" >"$log" 2>&1 & pelorin=$!
pids+=($pelorin)
until_true 20 e2e_window_of_size 611x600 >/dev/null || fail "no main window appeared"
main="$(e2e_window_of_size 611x600)"
eval "$(xdotool getwindowgeometry --shell "$main")"
# Iron: period 4, group 8.
xdotool mousemove $((X + 72 + 50 * 7 + 25)) $((Y + 168 + 30 * 3 + 15)); sleep 0.2
xdotool click 1
until_true 20 e2e_window_of_size 640x480 >/dev/null || fail "no article window after a click on iron"
counts="$(scan_counts "$pelorin" "$password" "$work/right.scan")"
[ -n "$counts" ] || fail "the memory scan did not run: $(cat "$work/right.scan")"
read -r found_password found_raw found_HEX found_hex <<<"$counts"
[ "$found_password" -eq 0 ] && [ "$found_HEX" -eq 0 ] ||
  fail "the password or the program's hex text of the key is in memory: $(cat "$work/right.scan")"
# The engine holds the key of an open database in its read and write contexts, as bytes and
# in its own hex form (with the salt): two of each, and not one more.
[ "$found_raw" -le 2 ] && [ "$found_hex" -le 2 ] ||
  fail "more copies of the key than the engine's two: $(cat "$work/right.scan")"
tr '\0' '\n' <"/proc/$pelorin/environ" | grep -aqF "$password" &&
  fail "the password is still in the process's environment"
ok "an article open: no password in memory or environment, the key only the engine's ($counts)"
kill "$pelorin"; wait "$pelorin" 2>/dev/null || true

# ---- a wrong password, its error box up -----------------------------------------------------
log="$work/wrong.log"
PELORIN_DATABASE_PASSWORD="$wrong" "$copy/Pelorin" >"$log" 2>&1 & pelorin=$!
pids+=($pelorin)
# The box of the failed opening, titled as the program, before the main window shows.
boxed() { [ -n "$(xdotool search --onlyvisible --name '^ПЕЛОРИН$' 2>/dev/null)" ]; }
until_true 20 boxed || fail "no error box for the wrong password"
counts="$(scan_counts "$pelorin" "$wrong" "$work/wrong.scan")"
[ "$counts" = "0 0 0 0" ] ||
  fail "the wrong password or its key is in memory ($counts): $(cat "$work/wrong.scan")"
ok "a wrong password refused: neither it nor its key is left in memory"
kill "$pelorin"; wait "$pelorin" 2>/dev/null || true

# ---- no core file ---------------------------------------------------------------------------
log="$work/crash.log"
pattern="$(cat /proc/sys/kernel/core_pattern)"
mkdir -p "$work/crash"
status=0
(
  cd "$work/crash"
  ulimit -c unlimited
  PELORIN_DATABASE_PASSWORD="$password" "$copy/Pelorin" >"$log" 2>&1 & p=$!
  until_true 20 e2e_window_of_size 611x600 >/dev/null || exit 3
  kill -SEGV "$p"
  wait "$p"
) || status=$?
[ "$status" -eq 3 ] && fail "no main window appeared before the crash"
[ "$status" -eq 139 ] || fail "the program ended with status $status on SIGSEGV, not 139"
case "$pattern" in
  /* | \|*)
    echo "note: core_pattern '$pattern' does not write into the folder; only the status is checked" ;;
  *)
    [ -z "$(ls -A "$work/crash")" ] || fail "a core file was left: $(ls -l "$work/crash")"
    ok "SIGSEGV left no core file (core_pattern '$pattern', ulimit -c unlimited)" ;;
esac
echo "e2e.secrets: $passed passed, 0 failed"
