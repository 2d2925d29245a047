#!/usr/bin/env bash
# Builds the Windows program (quorvell.exe, 32-bit, preset "windows") and runs it under Wine.
# With a display it shows the program there. Without one it runs it in the build's Wine session
# (scripts/wine-session.sh: a private X server with a window manager), waits for the main window
# by its title, writes a screenshot of it into out/main-window-windows.png and says how long the
# start took. With --test it builds everything and runs all tests of the Windows build under Wine.
#
#   scripts/run-windows.sh          build and run (or screenshot without a display)
#   scripts/run-windows.sh --test   build and run the tests through ctest
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
mode=run
if [[ ${1:-} == --test ]]; then
    mode=test
fi

"$top/scripts/setup.sh"
need=(i686-w64-mingw32-g++-posix i686-w64-mingw32-windres wine wineserver Xvfb openbox xdotool
      xdpyinfo import convert cmake)
missing=()
for tool in "${need[@]}"; do
    command -v "$tool" >/dev/null || missing+=("$tool")
done
if ((${#missing[@]})); then
    echo "run-windows: missing after scripts/setup.sh: ${missing[*]}" >&2
    exit 1
fi

cd "$top"
if [[ $mode == test ]]; then
    bash scripts/build.sh windows
    exec ctest --preset windows
fi
bash scripts/build.sh windows quorvell
program="$top/build-windows/bin/quorvell.exe"

if [[ -n ${DISPLAY:-} ]] && xdpyinfo >/dev/null 2>&1; then
    exec "$top/scripts/wine-run.sh" "$program"
fi

# No display: the build's Wine session, ended however this script ends.
home="$top/build-windows/wine"
stop_all() {
    if [[ -n ${program_pid:-} ]]; then kill "$program_pid" 2>/dev/null || true; fi
    bash "$top/scripts/wine-session.sh" stop "$home" || true
}
trap stop_all EXIT
bash "$top/scripts/wine-session.sh" start "$home"
source "$top/scripts/wine-env.sh"
quorvell_wine_env "$home"

mkdir -p "$top/out"
shot="$top/out/main-window-windows.png"
start=$(date +%s%N)
"$top/scripts/wine-run.sh" "$program" &
program_pid=$!
# The main window carries the title “Quorvell^Milvo”.
window=$(timeout 30 xdotool search --sync --onlyvisible --name 'Quorvell\^Milvo' | head -n 1)
shown=$(date +%s%N)
echo "main window after $(((shown - start) / 1000000)) ms"
sleep 2
import -window "$window" "$shot"
# A window that drew nothing shows one or two colours; the form shows hundreds.
colours=$(convert "$shot" -format %k info:)
if ((colours < 16)); then
    echo "run-windows: the screenshot of the main window is blank ($colours colours): $shot" >&2
    exit 1
fi
echo "The program ran under Wine on $DISPLAY; a screenshot of its main window is in $shot"
