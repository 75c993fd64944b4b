#!/usr/bin/env bash
# The program's start-up and rest against a bare Qt window of the same size, at the device pixel
# ratios 1 and 2, the four started in turn (bare and program at 1, then at 2) in one run. Ratio 1
# is a 1280 x 1024 screen, ratio 2 a 2560 x 1600 screen with QT_SCALE_FACTOR=2, each an X server
# of its own:
# - first paint: from exec to the window's middle pixel showing its final colour on the screen
#   (read from the X server by pelorin_paint_watch, not told by the program);
# - resident memory at that moment and a second later, and where the settled memory lies;
# - wake-ups at rest: context switches of every thread over 10 s, the pointer away from the
#   window, from /proc/PID/task/*/status.
# With a second build folder, its program ("before") is started in turn with the other two, so
# that a change is measured against the program without it in the same run.
# Usage: bench/startup/startup.sh [BUILD_DIR] [RUNS] [RATIOS] [BEFORE_BUILD_DIR]
#        (RATIOS: "1 2" by default)
set -euo pipefail
build="$(readlink -f "${1:-build}")"
runs="${2:-15}"
read -r -a ratios <<<"${3:-1 2}"
before_build="${4:+$(readlink -f "$4")}"
here="$(dirname "$(readlink -f "${BASH_SOURCE[0]}")")"
# shellcheck source=../../tests/support/e2e.sh
source "$here/../../tests/support/e2e.sh"
work="$(mktemp -d)"
servers=()
cleanup() {
  local p
  for p in "${servers[@]}"; do kill "$p" 2>/dev/null || true; done
  for p in "${servers[@]}"; do wait "$p" 2>/dev/null || true; done
  e2e_release_displays
  rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 130' INT TERM
export QT_QPA_PLATFORM=xcb XDG_RUNTIME_DIR="$work/run"
mkdir -m 700 "$XDG_RUNTIME_DIR"
unset QT_SCALE_FACTOR QT_SCREEN_SCALE_FACTORS QT_AUTO_SCREEN_SCALE_FACTOR QT_ENABLE_HIGHDPI_SCALING
watch="$build/bench/startup/pelorin_paint_watch"
# shellcheck disable=SC2034  # these are read by their names, ${!name}
bare="$build/bench/startup/pelorin_bare_window" pelorin="$build/Pelorin/Pelorin"
programs=(bare pelorin)
if [ -n "$before_build" ]; then
  # shellcheck disable=SC2034
  before="$before_build/Pelorin/Pelorin"
  [ -x "$before" ] || { echo "no program in $before_build" >&2; exit 2; }
  programs=(bare before pelorin)
fi

# Per ratio: the X server, its screen, and the middle of a 611 x 600 window centred on it, the
# top-left device pixel of the logical middle.
declare -A envs screen=([1]=1280x1024x24 [2]=2560x1600x24) middle=([1]="639 511" [2]="1278 800")
for r in "${ratios[@]}"; do
  [ -n "${screen[$r]:-}" ] || { echo "ratio $r: only 1 and 2 are measured" >&2; exit 2; }
  e2e_start_xvfb "$work/xvfb-$r.log" "${screen[$r]}" || exit 1
  servers+=("$e2e_xvfb_pid")
  envs[$r]="DISPLAY=$e2e_display"
  [ "$r" = 1 ] || envs[$r]+=" QT_SCALE_FACTOR=$r"
  DISPLAY="$e2e_display" xdotool mousemove 0 0
done
# Runs a command on the server of a ratio, at that ratio. A command to run in the background
# is started with env itself, not through this function, so that $! is its own.
at_ratio() {  # ratio command...
  local r="$1"
  shift
  # shellcheck disable=SC2086  # a list of assignments without spaces in them
  env ${envs[$r]} "$@"
}

stop() { kill "$1" 2>/dev/null || true; while kill -0 "$1" 2>/dev/null; do sleep 0.02; done; }

# The colour the window's middle has once drawn.
colour_of() {  # name ratio
  # shellcheck disable=SC2086
  env ${envs[$2]} "${!1}" 2>/dev/null & local pid=$!
  sleep 1.5
  # shellcheck disable=SC2086  # the point is two numbers
  at_ratio "$2" "$watch" probe ${middle[$2]}
  stop "$pid"
}
declare -A colour
for r in "${ratios[@]}"; do
  # shellcheck disable=SC2086
  root="$(at_ratio "$r" "$watch" probe ${middle[$r]})"
  for name in "${programs[@]}"; do
    colour[$name-$r]="$(colour_of $name "$r")"
    [ "${colour[$name-$r]}" != "$root" ] ||
      { echo "$name at ratio $r: its window's middle looks like the bare screen" >&2; exit 1; }
  done
done

# One start: "ms kB-at-paint kB-a-second-later".
measure() {  # name ratio
  local out pid ms kb settled key="$1-$2"
  # shellcheck disable=SC2086
  out="$(at_ratio "$2" "$watch" time ${middle[$2]} "${colour[$key]}" "${!1}" 2>/dev/null)" || return 0
  read -r pid ms kb <<<"$out"
  sleep 1
  settled="$(awk '/VmRSS/ {print $2}' "/proc/$pid/status" 2>/dev/null || echo 0)"
  [ -s "$work/$key.smaps" ] || cp "/proc/$pid/smaps" "$work/$key.smaps"
  stop "$pid"
  echo "$ms $kb $settled" >>"$work/$key"
}

for _ in $(seq "$runs"); do
  for r in "${ratios[@]}"; do
    for name in "${programs[@]}"; do measure "$name" "$r"; done
  done
done

column_of() { cut -d' ' -f"$2" "$work/$1" | sort -n; }
median() { column_of "$1" "$2" | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
mb() { awk '{ printf "%.1f", $1 / 1024 }'; }
echo "first paint (ms) and resident memory (MB), medians of $runs runs:"
printf '  %-5s %-8s %8s %8s %8s %10s %14s %5s\n' ratio window median min max "at paint" "a second later" runs
for r in "${ratios[@]}"; do
  for name in "${programs[@]}"; do
    key="$name-$r"
    [ -s "$work/$key" ] || { printf '  %-5s %-8s no start measured\n' "$r" "$name"; continue; }
    printf '  %-5s %-8s %8s %8s %8s %10s %14s %5d\n' "$r" "$name" "$(median "$key" 1)" \
      "$(column_of "$key" 1 | head -1)" "$(column_of "$key" 1 | tail -1)" "$(median "$key" 2 | mb)" \
      "$(median "$key" 3 | mb)" "$(wc -l <"$work/$key")"
  done
done
# Each program beside the bare window at the same ratio: first paint and memory at paint.
for r in "${ratios[@]}"; do
  [ -s "$work/bare-$r" ] || continue
  for name in "${programs[@]:1}"; do
    [ -s "$work/$name-$r" ] || continue
    awk -v n="$name" -v r="$r" -v p="$(median "$name-$r" 1)" -v q="$(median "bare-$r" 1)" \
      -v m="$(median "$name-$r" 2)" -v k="$(median "bare-$r" 2)" \
      'BEGIN { printf "  ratio %s, %s over bare: first paint %.2f, memory at paint %.2f\n", r, n, p / q, m / k }'
  done
done
if [ -s "$work/pelorin-1" ] && [ -s "$work/pelorin-2" ]; then
  awk -v a="$(median pelorin-1 1)" -v b="$(median pelorin-2 1)" -v c="$(median bare-1 1)" \
    -v d="$(median bare-2 1)" 'BEGIN { printf "  first paint at 2 over 1: pelorin %.2f, bare %.2f\n", b / a, d / c }'
fi

# Where the settled memory lies, by mapping (resident kB; anonymous memory split into the heap
# and the rest), the program beside the bare window.
breakdown() {
  [ -s "$1" ] || return 0
  awk '
    /^[0-9a-f]+-[0-9a-f]+ / { name = (NF >= 6) ? $6 : "[anonymous]"; sub(".*/", "", name) }
    /^Rss:/ { rss[name] += $2 }
    END { for (n in rss) if (rss[n] >= 256) printf "%7d %s\n", rss[n], n }' "$1" | sort -rn | head -14
}
for r in "${ratios[@]}"; do
  echo "resident by mapping at ratio $r, kB (pelorin | bare):"
  paste <(breakdown "$work/pelorin-$r.smaps") <(breakdown "$work/bare-$r.smaps") | sed 's/^/  /'
done

# Wake-ups at rest.
rest() {  # name ratio
  # shellcheck disable=SC2086
  env ${envs[$2]} "${!1}" 2>/dev/null & local pid=$!
  sleep 2
  snap() {
    for t in /proc/"$pid"/task/*; do
      awk -v tid="${t##*/}" '/^(non)?voluntary_ctxt_switches/ { n += $2 } END { print tid, n }' "$t/status"
    done | sort
  }
  snap >"$work/before"
  sleep 10
  snap >"$work/after"
  stop "$pid"
  join -a 2 "$work/before" "$work/after" |
    awk -v name="$1" -v r="$2" '{ d += (NF == 3 ? $3 - $2 : $2) } END { printf "%-8s at rest, ratio %s: %d wake-ups in 10 s over all threads\n", name, r, d }'
}
for r in "${ratios[@]}"; do
  rest bare "$r"
  rest pelorin "$r"
done
