#!/usr/bin/env bash
# Builds the Windows program (quorvell.exe, 32-bit) and runs it under Wine with a window
# manager. Without a display it runs under Xvfb with openbox, waits for the main window by its
# title, writes a screenshot of it into out/main-window-windows.png and says how long the start
# took. With --test it runs the Windows front end's tests under Wine instead.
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
      import cmake)
missing=()
for tool in "${need[@]}"; do
    command -v "$tool" >/dev/null || missing+=("$tool")
done
if ((${#missing[@]})) || ! locale -a | grep -qi '^zh_CN\.utf-\?8$'; then
    echo "run-windows: missing: ${missing[*]:-} ${missing:+and/or} the zh_CN.UTF-8 locale." >&2
    echo "run-windows: install them (as root):" >&2
    echo "  dpkg --add-architecture i386 && apt-get update && apt-get install -y" \
        "--no-install-recommends g++-mingw-w64-i686-posix wine wine32 locales" \
        "fonts-wqy-microhei fonts-arphic-ukai openbox xdotool xvfb imagemagick" >&2
    echo "  and generate the locale: echo 'zh_CN.UTF-8 UTF-8' >>/etc/locale.gen && locale-gen" >&2
    exit 1
fi

# The build, until the project's windows preset builds the front end: the front end's own
# folder configured with the cross compiler.
build="$top/build-win32"
mkdir -p "$build"
cat >"$build/toolchain.cmake" <<'EOF'
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR i686)
set(CMAKE_C_COMPILER i686-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER i686-w64-mingw32-g++-posix)
set(CMAKE_RC_COMPILER i686-w64-mingw32-windres)
set(CMAKE_FIND_ROOT_PATH /usr/i686-w64-mingw32 @PNG_ROOT@)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
EOF
# libpng for the cross compiler, where the project's setup has built it; the program draws
# plain shapes for its pictures without it. zlib is linked statically, as everything is.
png_root=$(ls -d /var/cache/quorvell/mingw-i686/libpng-* 2>/dev/null | tail -n 1 || true)
sed -i "s|@PNG_ROOT@|$png_root|" "$build/toolchain.cmake"
tests=OFF
gtest_dir=""
if [[ $mode == test ]]; then
    tests=ON
    # GoogleTest for the cross compiler, from Debian's source, built once.
    gtest="$build/googletest"
    if [[ ! -f $gtest/lib/cmake/GTest/GTestConfig.cmake ]]; then
        cmake -S /usr/src/googletest -B "$build/googletest-build" \
            -DCMAKE_TOOLCHAIN_FILE="$build/toolchain.cmake" -DCMAKE_BUILD_TYPE=Release \
            -DBUILD_GMOCK=OFF -DCMAKE_INSTALL_PREFIX="$gtest" >/dev/null
        cmake --build "$build/googletest-build" -j2 >/dev/null
        cmake --install "$build/googletest-build" >/dev/null
    fi
    gtest_dir="-DGTest_DIR=$gtest/lib/cmake/GTest"
fi
launcher=()
if command -v ccache >/dev/null; then
    launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
    export CCACHE_BASEDIR="$top"
fi
# Wine runs the cross-built tests for ctest.
cat >"$build/wine-run.sh" <<'EOF'
#!/usr/bin/env bash
exec wine "$@"
EOF
chmod +x "$build/wine-run.sh"
cmake -S "$top/src/win32" -B "$build/program" -DCMAKE_TOOLCHAIN_FILE="$build/toolchain.cmake" \
    -DZLIB_LIBRARY=/usr/i686-w64-mingw32/lib/libz.a -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUORVELL_WERROR=ON -DQUORVELL_TESTS=$tests \
    -DCMAKE_CROSSCOMPILING_EMULATOR="$build/wine-run.sh" ${gtest_dir:+"$gtest_dir"} \
    "${launcher[@]}" >/dev/null
cmake --build "$build/program" -j2
program="$build/program/bin/quorvell.exe"

# One Wine prefix for the program and its tests: 32-bit, code page 936 (from the locale), no
# Mono or Gecko prompts, no sound drivers, and Chinese glyphs in the system's own texts.
export LC_ALL=zh_CN.UTF-8
export WINEPREFIX="$build/wine-prefix" WINEARCH=win32 WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml=;winealsa.drv,winepulse.drv,wineoss.drv="

display_pids=()
stop_all() {
    if [[ -n ${program_pid:-} ]]; then kill "$program_pid" 2>/dev/null || true; fi
    wineserver -k 2>/dev/null || true
    for pid in "${display_pids[@]}"; do kill "$pid" 2>/dev/null || true; done
}
trap stop_all EXIT

if [[ -z ${DISPLAY:-} ]] || ! xdpyinfo >/dev/null 2>&1; then
    display=:$((90 + RANDOM % 100))
    Xvfb "$display" -screen 0 1280x800x24 -nolisten tcp >/dev/null 2>&1 &
    display_pids+=($!)
    export DISPLAY=$display
    for _ in $(seq 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
    # Without a window manager Wine's DestroyWindow and tray removal each wait about 2 s.
    openbox >/dev/null 2>&1 &
    display_pids+=($!)
    headless=1
fi
# One server for every Wine program of the run: each then starts in a fraction of a second.
mkdir -p "$WINEPREFIX"
wineserver -p 2>/dev/null || true # one may be running already
if [[ ! -f $WINEPREFIX/.quorvell-fonts ]]; then
    wineboot --init >/dev/null 2>&1
    link='HKLM\Software\Microsoft\Windows NT\CurrentVersion\FontLink\SystemLink'
    for face in Tahoma "Microsoft Sans Serif" "MS Shell Dlg" "MS Shell Dlg 2" "Segoe UI" \
        Arial "Lucida Sans Unicode"; do
        wine reg add "$link" /v "$face" /t REG_MULTI_SZ /d 'wqy-microhei.ttc,WenQuanYi Micro Hei' \
            /f >/dev/null 2>&1
    done
    replace='HKCU\Software\Wine\Fonts\Replacements'
    for face in SimSun NSimSun 宋体 新宋体 "Microsoft YaHei" 微软雅黑; do
        wine reg add "$replace" /v "$face" /t REG_SZ /d 'WenQuanYi Micro Hei' /f >/dev/null 2>&1
    done
    for face in KaiTi 楷体; do
        wine reg add "$replace" /v "$face" /t REG_SZ /d 'AR PL UKai CN' /f >/dev/null 2>&1
    done
    touch "$WINEPREFIX/.quorvell-fonts"
fi

# Wine's own services start with the first program of a server; started here, they hold none
# of ctest's output pipes open (ctest would wait for them until its time-out).
wine cmd /c exit </dev/null >/dev/null 2>&1

if [[ $mode == test ]]; then
    ctest --test-dir "$build/program" --output-on-failure
    exit
fi

if [[ -z ${headless:-} ]]; then
    wine "$program"
    exit
fi

mkdir -p "$top/out"
shot="$top/out/main-window-windows.png"
start=$(date +%s%N)
wine "$program" &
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
