#!/usr/bin/env bash
# Start-up time, idle cost and memory of the program under Xvfb.
#   bash bench/app/measure_startup.sh [program] [runs]
# Start-up: from process start to the splash's first frame (the program's first window mapped
# and visible; the splash has no title, so it is found by the program's process id) and to the
# main window being mapped and visible, medians of the runs. Idle: CPU time used over 30 s with
# the main window open, from /proc. Memory: resident set size once the main window is open.
set -euo pipefail
top=$(cd "$(dirname "$0")/../.." && pwd)
program=${1:-$top/build/bin/quorvell}
runs=${2:-5}
home=$(mktemp -d)
xvfb=
trap 'kill $xvfb 2>/dev/null; rm -rf "$home"' EXIT

# An X server of its own, on a display number no other server holds: a number is taken only
# once this script's Xvfb answers there (other programs on this machine run servers too).
start_xvfb() {
    local n
    for _ in $(seq 20); do
        n=$((400 + RANDOM % 500))
        [[ -e /tmp/.X$n-lock || -e /tmp/.X11-unix/X$n ]] && continue
        Xvfb ":$n" -screen 0 1280x800x24 -nolisten tcp >/dev/null 2>&1 &
        xvfb=$!
        for _ in $(seq 100); do
            kill -0 "$xvfb" 2>/dev/null || break
            if xdpyinfo -display ":$n" >/dev/null 2>&1; then
                export DISPLAY=:$n
                return 0
            fi
            sleep 0.05
        done
        kill "$xvfb" 2>/dev/null || true
        wait "$xvfb" 2>/dev/null || true
    done
    echo "measure_startup: no X server could be started" >&2
    exit 1
}
start_xvfb
export HOME=$home

# Milliseconds since $start once `xdotool search ARGS...` finds a window; fails when the
# program has ended first.
ms_until_found() {
    while ! xdotool search --onlyvisible "$@" >/dev/null 2>&1; do
        if ! kill -0 "$pid" 2>/dev/null; then
            echo "measure_startup: $program ended before its window showed" >&2
            return 1
        fi
        sleep 0.002
    done
    echo $((($(date +%s%N) - start) / 1000000))
}

median() { printf '%s\n' "$@" | sort -n | awk '{v[NR] = $1} END {print v[int((NR + 1) / 2)]}'; }

splash_times=()
times=()
for run in $(seq "$runs"); do
    start=$(date +%s%N)
    "$program" >/dev/null 2>&1 &
    pid=$!
    splash_ms=$(ms_until_found --pid "$pid")
    main_ms=$(ms_until_found --name 'Quorvell')
    splash_times+=("$splash_ms")
    times+=("$main_ms")
    if ((run < runs)); then
        kill "$pid"
        wait "$pid" 2>/dev/null || true
    fi
done
echo "start-up to the splash's first frame (ms): ${splash_times[*]}; median $(median "${splash_times[@]}")"
echo "start-up to main window shown (ms): ${times[*]}; median $(median "${times[@]}")"

sleep 2
ticks() { awk '{print $14 + $15}' "/proc/$pid/stat"; }
rss_kib=$(awk '/^VmRSS:/ {print $2}' "/proc/$pid/status")
before=$(ticks)
sleep 30
after=$(ticks)
hz=$(getconf CLK_TCK)
echo "idle over 30 s: $(awk -v d=$((after - before)) -v hz="$hz" 'BEGIN {printf "%.2f", 100 * d / hz / 30}') % of one core"
echo "resident memory with the main window open: $((rss_kib / 1024)) MiB ($rss_kib KiB)"
kill "$pid"
wait "$pid" 2>/dev/null || true
