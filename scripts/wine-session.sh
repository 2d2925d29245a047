#!/usr/bin/env bash
# One Wine session for a whole test run of the Windows build: the prefix made or brought up to
# date, one persistent wineserver (a program then starts in a fraction of a second instead of
# seconds), and a private X server with a window manager for the tests that open windows.
#     scripts/wine-session.sh start HOME    (ctest's fixture set-up)
#     scripts/wine-session.sh stop HOME     (its clean-up)
# HOME is the Wine home of the build folder (<build>/wine). The session also ends when the
# process that started it (ctest) is gone, however it ended: nothing is left running.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/wine-env.sh"
action=${1:?start, stop or watch}
home=${2:?the Wine home folder}
mkdir -p "$home"
home=$(cd "$home" && pwd)
quorvell_wine_env "$home"

# end_ours NAME:PIDFILE...: ends each process named in a PIDFILE if it is still the NAME that was
# started, all at once, and waits at most 5 s before killing what is left.
end_ours() {
    local entry pid ours=()
    for entry in "$@"; do
        pid=$(cat "${entry#*:}" 2>/dev/null) || continue
        rm -f "${entry#*:}"
        if [[ -n $pid && $pid != "$$" && $(cat "/proc/$pid/comm" 2>/dev/null) == "${entry%%:*}"* ]]; then
            kill "$pid" 2>/dev/null && ours+=("$pid")
        fi
    done
    for _ in $(seq 50); do
        for entry in "${!ours[@]}"; do
            kill -0 "${ours[entry]}" 2>/dev/null || unset 'ours[entry]'
        done
        ((${#ours[@]})) || return 0
        sleep 0.1
    done
    kill -KILL "${ours[@]}" 2>/dev/null || true
}

stop() {
    rm -f "$home/session"
    # Every Wine process of the prefix, the server last; then wait until it is gone.
    if [[ -d $WINEPREFIX ]]; then
        wineserver -k 2>/dev/null || true
        timeout 30 wineserver -w 2>/dev/null || true
    fi
    end_ours "openbox:$home/openbox.pid" "Xvfb:$home/xvfb.pid" "bash:$home/watchdog.pid"
    rm -f "$home/display"
}

start() {
    if ! locale -a 2>/dev/null | grep -qix 'zh_CN\.utf-\?8'; then
        echo "wine-session: the zh_CN.UTF-8 locale is missing (Wine would use code page 1252):" \
            "run scripts/setup.sh" >&2
        exit 1
    fi
    # A session left by a run that was killed outright ends first.
    stop

    # The X server picks a free display itself and writes its number when it is ready.
    rm -f "$home/display.number"
    setsid Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp \
        3>"$home/display.number" </dev/null >"$home/xvfb.log" 2>&1 &
    echo $! >"$home/xvfb.pid"
    for _ in $(seq 100); do
        [[ -s $home/display.number ]] && break
        sleep 0.1
    done
    if [[ ! -s $home/display.number ]]; then
        cat "$home/xvfb.log" >&2
        echo "wine-session: Xvfb did not start" >&2
        stop
        exit 1
    fi
    echo ":$(tr -dc 0-9 <"$home/display.number")" >"$home/display"
    # Without a window manager Wine waits about 2 s on every window it destroys.
    DISPLAY=$(<"$home/display") setsid openbox --sm-disable </dev/null >"$home/openbox.log" 2>&1 &
    echo $! >"$home/openbox.pid"
    touch "$home/session"
    quorvell_wine_env "$home"

    # The session ends with the process that started it, if the clean-up never comes.
    setsid bash "$0" watch "$home" "$PPID" </dev/null >/dev/null 2>&1 &
    echo $! >"$home/watchdog.pid"

    # The server stays after this script ends: it must not hold ctest's output open, or ctest
    # waits for it.
    mkdir -p "$WINEPREFIX"
    wineserver -p </dev/null >/dev/null 2>"$home/wineserver.log"
    quorvell_wine_prepare "$home" </dev/null >>"$home/prepare.log" 2>&1 || {
        cat "$home/prepare.log" >&2
        exit 1
    }
    # Wine's own services (services.exe, winedevice, plugplay, ...) start with the first program
    # and stay as long as the server: started here, they never hold a test's output open.
    wine cmd /c exit </dev/null >/dev/null 2>&1
    echo "wine-session: $(wine --version), prefix $WINEPREFIX, display $DISPLAY, locale $LC_ALL"
}

watch() {
    local owner=${3:?the process the session belongs to}
    while [[ -f $home/session ]] && kill -0 "$owner" 2>/dev/null; do
        sleep 1
    done
    if [[ -f $home/session ]]; then
        stop
    fi
}

case $action in
start) start ;;
stop) stop ;;
watch) watch "$@" ;;
*)
    echo "usage: $0 start|stop HOME" >&2
    exit 2
    ;;
esac
