#!/usr/bin/env bash
# quorvell.exe under Wine, driven and checked from outside as a user meets it: the main window
# by its title, a screenshot that shows a drawn form, each page button (clicked with the mouse)
# shows its page and only it, a notice closes itself on time, the tray icon's menu opens on a
# right click, and the notes file saved through the notes page keeps its bytes. The program is
# then closed as the system closes a window; no power action is ever asked for.
#     bash tests/win32/end_to_end_test.sh build-windows/bin/quorvell.exe build-windows/bin/quorvell_probe.exe
# Run by ctest inside the build's Wine session; run by hand it starts one of its own.
set -euo pipefail
top=$(cd "$(dirname "$0")/../.." && pwd)
program=$(realpath "${1:?quorvell.exe}")
probe_exe=$(realpath "${2:?quorvell_probe.exe}")
source "$top/scripts/wine-env.sh"
home=$(quorvell_wine_home "$program")
own_session=
if [[ ! -f $home/session ]]; then
    bash "$top/scripts/wine-session.sh" start "$home" >/dev/null
    own_session=1
fi
quorvell_wine_env "$home"

failures=0
fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}
pass() { echo "ok: $*"; }
skip() { echo "SKIP: $*"; }
probe() { wine "$probe_exe" "$@" | tr -d '\r'; }
title='“Quorvell^Milvo”'
work=$(mktemp -d "${TMPDIR:-/tmp}/quorvell-e2e.XXXXXX")

# The notes file in the prefix's documents folder (never the Linux home), put back as it was at
# the end: GBK, CR LF, a header and two notes as the notes page writes them.
documents=$(winepath -u "$(wine cmd /c 'echo %USERPROFILE%' | tr -d '\r')\\Documents")
if [[ $(realpath "$documents") != "$(realpath "$WINEPREFIX")"/* ]]; then
    echo "end-to-end test: the documents folder $documents lies outside the prefix" >&2
    exit 1
fi
notes=$documents/test.txt
if [[ -e $notes ]]; then cp -p "$notes" "$work/notes.before"; fi
printf '[\xd7\xd4\xb6\xa8\xd2\xe5\xc3\xfb\xb3\xc6]\r\n0=\xb1\xea\xcc\xe2\xa3\xac\xc4\xda\xc8\xdd\xa3\xac\r\n1=\xd2\xbb\xa3\xac\xb6\xfe\xa3\xac\r\n' \
    >"$work/notes"
cp "$work/notes" "$notes"

program_pid=
finish() {
    if [[ -n $program_pid ]]; then
        wine "$probe_exe" close-window "$title" >/dev/null 2>&1 || true
        kill "$program_pid" 2>/dev/null || true
    fi
    rm -f "$notes"
    if [[ -f $work/notes.before ]]; then cp -p "$work/notes.before" "$notes"; fi
    rm -rf "$work"
    if [[ -n $own_session ]]; then bash "$top/scripts/wine-session.sh" stop "$home" || true; fi
}
trap finish EXIT

# click X Y [BUTTON]: a real mouse click on the screen. (xdotool's --sync would wait for a
# move that never comes when the pointer is already there.)
click() { xdotool mousemove "$1" "$2" sleep 0.1 click "${3:-1}"; }

"$top/scripts/wine-run.sh" "$program" &
program_pid=$!
if ! probe wait-window "$title" 30000 >/dev/null; then
    echo "FAIL: no main window titled $title within 30 s" >&2
    exit 1
fi
pass "main window $title"
read -r left top_edge width height < <(probe window-rect "$title")
[[ $width == 500 && $height == 320 ]] && pass "main window 500 x 320" ||
    fail "main window is $width x $height"

# A window that drew nothing shows one or two colours; the form shows hundreds.
sleep 1
import -window root -crop "${width}x${height}+${left}+${top_edge}" +repage "$work/main.png"
colours=$(convert "$work/main.png" -format %k info:)
((colours >= 16)) && pass "screenshot of the main window: $colours colours" ||
    fail "the screenshot of the main window is blank ($colours colours)"

# The page buttons in the form's order, 50 x 25 at top 16: page i at left 70 + 60 i.
for page in 3 0 1 2 4 5 5; do
    click $((left + 70 + 60 * page + 25)) $((top_edge + 16 + 12))
    probe pages "$title" >"$work/pages"
    shown=$(awk -F'\t' '$2 == "-" {print $1}' "$work/pages" | tr '\n' ' ')
    if ! grep -qx "current $page" "$work/pages" || [[ $shown != "$page " ]]; then
        fail "page button $page: the page control shows $(sed -n 's/^current //p' "$work/pages"), visible pages: $shown"
        continue
    fi
    case $page in
    0) caption='当前：' ;;
    5) caption='窗口透明数值：' ;;
    *) caption= ;;
    esac
    if [[ -n $caption ]] && ! cut -f3 "$work/pages" | grep -q "^$caption"; then
        fail "page $page shows no control captioned $caption"
        continue
    fi
    pass "page button $page shows page $page alone ($(($(wc -l <"$work/pages") - 2)) visible controls)"
done

# A notice that closes itself without any power action: cancelling the alarm shows
# "取消铃声成功", titled 取消提醒, for 350 ms from the moment it is called, which lies between
# the click and the notice's appearance. So it must close no sooner than 350 ms after the click
# and no later than 450 ms after it appeared.
click $((left + 70 + 25)) $((top_edge + 28))
if probe control-centre "$title" '取消闹钟' >/dev/null; then
    notice=$(probe click-and-watch "$title" '取消闹钟' '取消提醒') || true
    if [[ $notice =~ ^shown\ ([0-9]+)\ closed\ ([0-9]+)$ ]] &&
        ((BASH_REMATCH[2] >= 350 && BASH_REMATCH[2] <= BASH_REMATCH[1] + 450)); then
        pass "the notice 取消提醒 appeared $((BASH_REMATCH[1])) ms and closed itself $((BASH_REMATCH[2])) ms after the click (time-out 350 ms)"
    else
        fail "the notice 取消提醒 after a click on 取消闹钟: ${notice:-nothing} (ms after the click)"
    fi
else
    skip "notice on time: page 0 of this build has no 取消闹钟 button, and no other notice comes without a power action"
fi

# The tray icon sits in Wine's own tray window (no tray on the display): its first place, where
# the window's inside begins (xdotool would count the window manager's frame twice).
# xdotool's search gives up when a window it is looking at goes away meanwhile (X's BadWindow):
# the search is tried again.
find_tray() {
    local attempt found
    for attempt in 1 2 3 4 5; do
        found=$(xdotool search --onlyvisible --name '^Wine System Tray$' 2>/dev/null | head -n 1)
        if [[ -n $found ]]; then
            echo "$found"
            return 0
        fi
        sleep 0.5
    done
    return 1
}
if tray=$(find_tray) && [[ -n $tray ]]; then
    tray_x=$(xwininfo -id "$tray" | sed -n 's/^ *Absolute upper-left X: *//p')
    tray_y=$(xwininfo -id "$tray" | sed -n 's/^ *Absolute upper-left Y: *//p')
    # Under Wine a right click now and then reaches the tray window before it takes the mouse:
    # up to three clicks.
    for attempt in 1 2 3; do
        click $((tray_x + 10)) $((tray_y + 10)) 3
        if probe popup-menu 2000 >/dev/null; then
            break
        fi
    done
    if probe popup-menu 0 >/dev/null; then
        pass "the tray menu opens on a right click (click $attempt)"
        # Dismissed by a click beside it, on the empty screen.
        click 1200 760
        probe popup-menu 1000 >/dev/null && fail "the tray menu stays open after a click beside it"
    else
        fail "no menu after a right click on the tray icon"
    fi
else
    fail "no tray window on the display"
fi

# The notes file through the notes page: read at start, saved with "保存" of the menu "笔记".
click $((left + 70 + 60 * 2 + 25)) $((top_edge + 28))
if list=$(probe pages "$title" | awk -F'\t' '$1 == 2 && $2 == "SysListView32"') && [[ -n $list ]]; then
    click $((left + 60 + 215)) $((top_edge + 40 + 10 + 150)) 3
    if menu=$(probe popup-menu 3000); then
        # 加一条, 删一条, 保存, 清空, 读取: 保存 is the middle one of five.
        read -r menu_left menu_top menu_width menu_height <<<"$menu"
        click $((menu_left + menu_width / 2)) $((menu_top + menu_height / 2))
        if probe wait-window '提示信息：' 5000 >/dev/null; then
            probe close-window '提示信息：' >/dev/null || true
            if cmp -s "$work/notes" "$notes"; then
                pass "the notes file keeps its bytes through reading and saving ($(stat -c %s "$notes") bytes)"
            else
                fail "the saved notes file differs: $(od -An -c "$notes" | head -n 3)"
            fi
        else
            fail "no message box after 保存"
        fi
    else
        fail "no menu 笔记 after a right click on the notes list"
    fi
else
    skip "notes file round trip: page 2 of this build has no notes list yet"
fi

# Closed as the system closes a window: the program ends with exit code 0.
if probe close-window "$title" >/dev/null; then
    status=0
    timeout 20 tail --pid="$program_pid" -f /dev/null || true
    wait "$program_pid" || status=$?
    program_pid=
    ((status == 0)) && pass "the program ended with exit code 0" ||
        fail "the program ended with exit code $status"
else
    fail "the main window did not close"
fi

if ((failures)); then
    echo "end-to-end test: $failures failure(s)" >&2
    exit 1
fi
echo "end-to-end test: passed"
