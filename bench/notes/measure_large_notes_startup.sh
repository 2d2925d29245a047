#!/usr/bin/env bash
# Start-up of the program beside a large notes file, under Xvfb.
#   bash bench/notes/measure_large_notes_startup.sh [program] [GiB...]
# For each size, a sparse notes file (no disk cost) in a fresh home folder. A notes file above
# the size limit is refused with a message box at start-up; the script closes that box at once
# as its window's close button would (never with a key: a key that arrived after the box had
# gone would press a button of the main window). Prints the time from process start to the
# refusal box, from closing it to the main window, and the program's peak resident memory.
set -euo pipefail
top=$(cd "$(dirname "$0")/../.." && pwd)
program=${1:-$top/build/bin/quorvell}
shift || true
sizes=("${@:-1 8}")
read -r -a sizes <<<"${sizes[*]}"
scratch=$(mktemp -d)
display=:$((250 + RANDOM % 100))
Xvfb "$display" -screen 0 1280x800x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
home=""
pid=""
trap 'kill ${pid:-} $xvfb 2>/dev/null || true; rm -rf "$scratch"; [[ -n $home ]] && rm -rf "$home"' EXIT

# Asks one window to close (WM_DELETE_WINDOW), as a window manager's close button does. A window
# that is gone already takes nothing.
cc -x c -o "$scratch/close_window" - -lX11 <<'C'
#include <X11/Xlib.h>
#include <stdlib.h>
static int ignore(Display* d, XErrorEvent* e) { (void)d; (void)e; return 0; }
int main(int argc, char** argv) {
    Display* display = XOpenDisplay(NULL);
    if (!display || argc < 2) return 1;
    XSetErrorHandler(ignore);
    XEvent event = {0};
    event.xclient.type = ClientMessage;
    event.xclient.window = strtoul(argv[1], NULL, 0);
    event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = XInternAtom(display, "WM_DELETE_WINDOW", False);
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(display, event.xclient.window, False, NoEventMask, &event);
    XSync(display, False);
    XCloseDisplay(display);
    return 0;
}
C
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
    # The box may still get a new native window right after it first shows: close whichever
    # window it has until it is gone.
    while [[ -n $box ]]; do
        "$scratch/close_window" "$box"
        sleep 0.02
        box=$(xdotool search --onlyvisible --name '提示信息' 2>/dev/null | head -n 1) || box=""
    done
    answered=$(now_ms)
    wait_for_window 'Quorvell' >/dev/null
    main=$(now_ms)
    peak=$(awk '/^VmHWM:/ {print $2}' "/proc/$pid/status")
    echo "${gib} GiB notes file: refusal box after $((shown - start)) ms," \
        "main window $((main - answered)) ms after it was closed," \
        "peak resident memory $((peak / 1024)) MiB"
    kill "$pid"
    wait "$pid" 2>/dev/null || true
    pid=""
    rm -rf "$home"
    home=""
done
