#!/usr/bin/env bash
# Start-up of the program beside a large notes file, under Xvfb.
#   bash bench/notes/measure_large_notes_startup.sh [program] [GiB...]
# For each size, a sparse notes file (no disk cost) in a fresh home folder. A notes file above
# the size limit is refused with a message box at start-up; the script answers it at once.
# Prints the time from process start to the refusal box, from the answer to the main window,
# and the program's peak resident memory.
set -euo pipefail
top=$(cd "$(dirname "$0")/../.." && pwd)
program=${1:-$top/build/bin/quorvell}
shift || true
sizes=("${@:-1 8}")
read -r -a sizes <<<"${sizes[*]}"
display=:$((250 + RANDOM % 100))
Xvfb "$display" -screen 0 1280x800x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
home=""
pid=""
trap 'kill ${pid:-} $xvfb 2>/dev/null || true; [[ -n $home ]] && rm -rf "$home"' EXIT
export DISPLAY=$display
for _ in $(seq 100); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.05; done

now_ms() { echo $(($(date +%s%N) / 1000000)); }
wait_for_window() {
    local window=""
    until window=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n 1) &&
        [[ -n $window ]]; do
        sleep 0.005
    done
    echo "$window"
}

for gib in "${sizes[@]}"; do
    home=$(mktemp -d)
    mkdir -p "$home/Documents"
    truncate -s "${gib}G" "$home/Documents/test.txt"
    start=$(now_ms)
    HOME=$home "$program" >/dev/null 2>&1 &
    pid=$!
    box=$(wait_for_window '提示信息')
    shown=$(now_ms)
    # The box may still get a new native window right after it first shows: answer whichever
    # window it has until it is gone.
    while [[ -n $box ]]; do
        xdotool key --window "$box" Return 2>/dev/null || true
        sleep 0.02
        box=$(xdotool search --onlyvisible --name '提示信息' 2>/dev/null | head -n 1) || box=""
    done
    answered=$(now_ms)
    wait_for_window 'Quorvell' >/dev/null
    main=$(now_ms)
    peak=$(awk '/^VmHWM:/ {print $2}' "/proc/$pid/status")
    echo "${gib} GiB notes file: refusal box after $((shown - start)) ms," \
        "main window $((main - answered)) ms after the answer," \
        "peak resident memory $((peak / 1024)) MiB"
    kill "$pid"
    wait "$pid" 2>/dev/null || true
    pid=""
    rm -rf "$home"
    home=""
done
