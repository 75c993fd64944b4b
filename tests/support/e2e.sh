# shellcheck shell=bash disable=SC2034  # its variables are read by the scripts that source it
# What the end-to-end test scripts share, sourced by each of them: an X server of their own on
# a display number no other X server on the machine uses, and the logs of a test that failed.
# With that display, a network namespace, a work folder and a runtime folder each of its own,
# a test shares nothing another could change under it: they run at the same time, no lock.
#
# Why the number is chosen here and not by Xvfb's -displayfd alone: -displayfd takes the lowest
# number whose sockets it can bind and makes no lock file. In a network namespace of its own,
# as every test runs, the abstract socket is always free, so each test's server was :0, and so
# were those of tests running elsewhere on the machine: all of them shared the socket file
# /tmp/.X11-unix/X0 and the compiled keymap /var/lib/xkb/server-0.xkm. A server that ended
# removed the socket file of another; that one, at its next reset (when its last client left),
# made a new listener and lost track of a descriptor (Xvfb 21.1.7), so that a later client was
# never answered or could not connect at all, and Qt aborted the program.

# Runs the script again in a network namespace of its own, once, where the system allows it
# (as root, or through a user namespace): the running-instance claim is an abstract socket, and
# so is the X server's nearest way in, so the namespace keeps both apart from any other test's
# and from the user's own.
e2e_enter_own_network() {  # "$0" "$@"
  [ -n "${PELORIN_E2E_INNER:-}" ] && return 0
  export PELORIN_E2E_INNER=1
  if unshare -n true 2>/dev/null; then exec unshare -n bash "$@"
  elif unshare -rn true 2>/dev/null; then exec unshare -rn bash "$@"; fi
}

e2e_displays=()  # the numbers whose lock files this script made
e2e_display=""   # set by e2e_start_xvfb: ":N"
e2e_xvfb_pid=""  # set by e2e_start_xvfb

# Takes number N when neither a lock file nor a socket file says it is in use, by making its
# lock file the way X servers do (their pid, ten wide), so that they and xvfb-run -a keep off.
e2e_claim_display() {  # N
  [ -e "/tmp/.X11-unix/X$1" ] && return 1
  (set -o noclobber; printf '%10d\n' "$$" >"/tmp/.X$1-lock") 2>/dev/null || return 1
  e2e_displays+=("$1")
}

# Removes the lock file of N, or of every number this script took, if it is still this
# script's. Call it once their servers have ended.
e2e_release_display() {  # N
  [ "$(cat "/tmp/.X$1-lock" 2>/dev/null)" = "$(printf '%10d' "$$")" ] && rm -f "/tmp/.X$1-lock"
  local kept=() n
  for n in "${e2e_displays[@]}"; do [ "$n" = "$1" ] || kept+=("$n"); done
  e2e_displays=("${kept[@]}")
}
e2e_release_displays() {
  while [ ${#e2e_displays[@]} -gt 0 ]; do e2e_release_display "${e2e_displays[0]}"; done
}

# Waits until the server started on N tells its number and a client gets an answer from it.
# Returns 2 when the server ended (another took the number first), 1 when the deadline passed.
e2e_wait_for_xvfb() {  # N file-the-server-writes-its-number-to
  local deadline=$((SECONDS + 60))
  until [ -s "$2" ]; do
    kill -0 "$e2e_xvfb_pid" 2>/dev/null || return 2
    [ "$SECONDS" -lt "$deadline" ] || return 1
    sleep 0.05
  done
  until timeout 10 xdpyinfo -display ":$1" >/dev/null 2>&1; do
    kill -0 "$e2e_xvfb_pid" 2>/dev/null || return 2
    [ "$SECONDS" -lt "$deadline" ] || return 1
    sleep 0.1
  done
}

# Starts Xvfb on a free number with the given screen, its output added to LOG, and waits until
# it answers; sets e2e_display and e2e_xvfb_pid. Fails with the log's end on stderr.
# -noreset: a server that resets whenever its last client leaves recompiles its keymap and,
# should its socket file have gone, makes the listener anew, each a needless turn under load.
e2e_start_xvfb() {  # LOG WIDTHxHEIGHTxDEPTH
  local log="$1" screen="$2" first=$((100 + RANDOM % 800)) n tries status
  for ((tries = 0; tries < 200; tries++)); do
    n=$((first + tries))
    e2e_claim_display "$n" || continue
    rm -f "$log.number"
    echo "Xvfb :$n" >>"$log"
    Xvfb ":$n" -displayfd 3 -screen 0 "$screen" -nolisten tcp -noreset 3>"$log.number" >>"$log" 2>&1 &
    e2e_xvfb_pid=$!
    status=0
    e2e_wait_for_xvfb "$n" "$log.number" || status=$?
    if [ "$status" -eq 0 ]; then
      e2e_display=":$n"
      return 0
    fi
    kill "$e2e_xvfb_pid" 2>/dev/null || true
    wait "$e2e_xvfb_pid" 2>/dev/null || true
    e2e_release_display "$n"
    if [ "$status" -eq 1 ]; then
      echo "Xvfb :$n did not answer within 60 s: $(tail -n 20 "$log")" >&2
      return 1
    fi
  done
  echo "no free display number from $first on: $(tail -n 20 "$log")" >&2
  return 1
}

# Prints the end of every log in FOLDER (the programs' output, Xvfb's, the window manager's),
# once, for a test that failed.
e2e_show_logs() {  # FOLDER
  local f
  [ -e "$1/.logs-shown" ] && return 0
  : >"$1/.logs-shown" 2>/dev/null || true
  for f in "$1"/*.log "$1"/*.err; do
    [ -s "$f" ] || continue
    echo "---- $(basename "$f") (its last 100 lines) ----"
    tail -n 100 "$f"
  done >&2
}

# Runs the command until it succeeds, giving up after BOUND seconds' worth of tries 50 ms
# apart: on a loaded machine, where each try takes longer, the bound stretches with it.
until_true() {  # bound in seconds, command...
  local bound=$(($1 * 20))
  shift
  for _ in $(seq "$bound"); do "$@" && return 0; sleep 0.05; done
  return 1
}
alive() { kill -0 "$1" 2>/dev/null; }
ended() { ! alive "$1"; }

# What a script that keeps its processes in pids starts with: a work folder, removed at exit
# once those processes and the script's X displays are gone; fail, which prints the program's
# output (the file named by log) and every log of the folder; ok; and the xcb platform with a
# runtime folder of its own.
e2e_begin() {
  work="$(mktemp -d)"
  pids=()
  log=""
  passed=0
  trap e2e_cleanup EXIT
  trap 'exit 130' INT TERM
  export QT_QPA_PLATFORM=xcb XDG_RUNTIME_DIR="$work/run"
  mkdir -m 700 -p "$XDG_RUNTIME_DIR"
}
e2e_cleanup() {
  local p
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
  for p in "${pids[@]}"; do wait "$p" 2>/dev/null || true; done
  e2e_release_displays
  rm -rf "$work"
}
fail() {
  echo "FAIL: $*" >&2
  [ -n "${log:-}" ] && [ -f "$log" ] && { echo "--- the program's output:" >&2; cat "$log" >&2; }
  e2e_show_logs "$work"
  exit 1
}
ok() { echo "ok: $*"; passed=$((passed + 1)); }

# The visible window titled ПЕЛОРИН of the given size (both windows carry that title).
e2e_window_of_size() {  # WIDTHxHEIGHT
  local id
  for id in $(xdotool search --onlyvisible --name '^ПЕЛОРИН$' 2>/dev/null); do
    xdotool getwindowgeometry "$id" 2>/dev/null | grep -q "Geometry: $1\$" && { echo "$id"; return 0; }
  done
  return 1
}
