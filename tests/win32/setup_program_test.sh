#!/usr/bin/env bash
# The Windows setup program under Wine, in a fresh prefix of its own, as a user would meet it:
# silent install (/S), the files beside each other in Program Files\Quorvell (the same bytes as
# in the portable archive), the Start-menu shortcut for all users, the entry in the list of
# installed programs; the installed program starts and shows its main window and is closed with
# the system's close; then the silent removal that the entry names leaves nothing of the program behind, while
# the notes file in the documents folder stays as it was.
#     bash tests/win32/setup_program_test.sh out/quorvell-VERSION-setup.exe \
#         out/quorvell-VERSION-windows.zip build-windows/bin/quorvell_probe.exe
set -euo pipefail
top=$(cd "$(dirname "$0")/../.." && pwd)
setup=$(realpath "${1:?the setup program}")
archive=$(realpath "${2:?the portable archive}")
probe_exe=$(realpath "${3:?quorvell_probe.exe}")
source "$top/scripts/wine-env.sh"

failures=0
fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}
pass() { echo "ok: $*"; }

home=$(mktemp -d "${TMPDIR:-/tmp}/quorvell-setup-test.XXXXXX")
program_pid=
finish() {
    if [[ -n $program_pid ]]; then kill "$program_pid" 2>/dev/null || true; fi
    bash "$top/scripts/wine-session.sh" stop "$home" >/dev/null 2>&1 || true
    rm -rf "$home"
}
trap finish EXIT
bash "$top/scripts/wine-session.sh" start "$home"
quorvell_wine_env "$home"
drive=$WINEPREFIX/drive_c

# reg_value NAME: the value NAME of the uninstall entry as `reg query` prints it, or nothing.
key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Quorvell'
reg_value() {
    wine reg query "$key" /v "$1" 2>/dev/null | tr -d '\r' |
        sed -n "s/^ *$1 \+REG_[A-Z_]\+ \+//p"
}

# The user's documents folder of the prefix, with a notes file in it (GBK, CR LF), before the
# program is there at all.
documents=$(winepath -u "$(wine cmd /c 'echo %USERPROFILE%' | tr -d '\r')\\Documents")
if [[ $(realpath "$documents") != "$(realpath "$WINEPREFIX")"/* ]]; then
    echo "setup program test: the documents folder $documents lies outside the prefix" >&2
    exit 1
fi
notes=$documents/test.txt
printf '[\xd7\xd4\xb6\xa8\xd2\xe5\xc3\xfb\xb3\xc6]\r\n0=\xb1\xea\xcc\xe2\xa3\xac\xc4\xda\xc8\xdd\xa3\xac\r\n' >"$notes"
notes_before=$(md5sum <"$notes")

echo "== silent install"
wine "$setup" /S
folder=$drive/Program\ Files/Quorvell
unpacked=$home/unpacked
mkdir -p "$unpacked"
(cd "$unpacked" && unzip -q "$archive")
for file in quorvell.exe SkinH_EL.dll; do
    if [[ ! -f $folder/$file ]]; then
        fail "$file is not in $folder"
    elif ! cmp -s "$folder/$file" "$unpacked/Quorvell/$file"; then
        fail "the installed $file differs from the one in the portable archive"
    else
        pass "$file installed, the same as in the portable archive"
    fi
done
[[ -f $folder/uninstall.exe ]] && pass "uninstall.exe installed" || fail "no uninstall.exe in $folder"
contents=$(cd "$folder" 2>/dev/null && ls | LC_ALL=C sort | tr '\n' ' ')
[[ $contents == "SkinH_EL.dll quorvell.exe uninstall.exe " ]] ||
    fail "the install folder holds '$contents', not the two files and the uninstaller"

shortcut=$drive/ProgramData/Microsoft/Windows/Start\ Menu/Programs/Quorvell.lnk
if [[ ! -f $shortcut ]]; then
    fail "no shortcut in the all-users Start menu: $shortcut"
elif ! LC_ALL=C grep -aqi 'Program Files\\Quorvell\\quorvell\.exe' <(tr -d '\0' <"$shortcut"); then
    fail "the shortcut does not name the installed quorvell.exe"
else
    pass "Start-menu shortcut for all users to the installed program"
fi

version=$(basename "$setup" | sed -n 's/^quorvell-\(.*\)-setup\.exe$/\1/p')
declare -A wanted=(
    [DisplayName]=Quorvell
    [DisplayVersion]=$version
    [Publisher]="The Quorvell developers"
    [DisplayIcon]='C:\Program Files\Quorvell\quorvell.exe,0'
    [UninstallString]='"C:\Program Files\Quorvell\uninstall.exe"'
    [QuietUninstallString]='"C:\Program Files\Quorvell\uninstall.exe" /S'
)
for name in "${!wanted[@]}"; do
    got=$(reg_value "$name")
    [[ $got == "${wanted[$name]}" ]] && pass "$name = $got" ||
        fail "$name is '$got', not '${wanted[$name]}'"
done
size=$(reg_value EstimatedSize)
kib=$(($(du -sk --apparent-size "$folder" | cut -f1)))
if [[ $size =~ ^0x[0-9a-f]+$ ]] && (( size > 0 && size >= kib - 8 && size <= kib + 8 )); then
    pass "EstimatedSize = $((size)) KiB"
else
    fail "EstimatedSize is '$size', the folder holds $kib KiB"
fi

echo "== the installed program"
title='“Quorvell^Milvo”'
wine 'C:\Program Files\Quorvell\quorvell.exe' &
program_pid=$!
if wine "$probe_exe" wait-window "$title" 30000; then
    pass "the installed program shows its main window $title"
    # Closed as the system closes a window; the program ends with it.
    wine "$probe_exe" close-window "$title" || fail "the main window did not close"
    status=0
    timeout 20 tail --pid="$program_pid" -f /dev/null || fail "the program did not end"
    wait "$program_pid" || status=$?
    program_pid=
    ((status == 0)) && pass "the program ended with exit code 0" ||
        fail "the program ended with exit code $status"
else
    fail "no main window of the installed program within 30 s"
fi

echo "== silent uninstall, as the list of installed programs runs it"
quiet=$(reg_value QuietUninstallString)
uninstaller=$(sed -n 's/^"\([^"]*\)".*/\1/p' <<<"$quiet")
wine "$uninstaller" /S
# The uninstaller runs from a copy of itself in the temporary folder, and returns at once.
for _ in $(seq 300); do
    [[ ! -e $folder && -z $(reg_value DisplayName) ]] && break
    sleep 0.1
done
[[ ! -e $folder ]] && pass "the install folder is gone" ||
    fail "the install folder is still there: $(ls -A "$folder" | tr '\n' ' ')"
[[ ! -e $shortcut ]] && pass "the shortcut is gone" || fail "the shortcut is still there"
if wine reg query "$key" >/dev/null 2>&1; then
    fail "the uninstall entry is still in the registry"
else
    pass "the uninstall entry is gone"
fi
left=$(find "$drive" -iname '*quorvell*' ! -path "$notes" 2>/dev/null || true)
[[ -z $left ]] && pass "nothing named after the program is left in the prefix" ||
    fail "left behind: $left"
# NSIS's uninstaller runs from a copy of itself in the user's temporary folder, which cannot
# delete itself while it runs: as on Windows, it is marked for removal at the next restart.
temp=$(winepath -u "$(wine cmd /c 'echo %TEMP%' | tr -d '\r')")
pending=$(wine reg query 'HKLM\System\CurrentControlSet\Control\Session Manager' \
    /v PendingFileRenameOperations 2>/dev/null | tr -d '\r' || true)
for copy in "$temp"/~nsu*.tmp; do
    [[ -e $copy ]] || continue
    if grep -qF "$(basename "$copy")" <<<"$pending"; then
        pass "the uninstaller's copy $(basename "$copy") is marked for removal at the next restart"
    else
        fail "the uninstaller's copy $copy stays in the temporary folder for good"
    fi
done
if [[ -f $notes && $(md5sum <"$notes") == "$notes_before" ]]; then
    pass "the notes file in the documents folder stays as it was"
else
    fail "the notes file in the documents folder was removed or changed"
fi

if ((failures)); then
    echo "setup program test: $failures failure(s)" >&2
    exit 1
fi
echo "setup program test: passed"
