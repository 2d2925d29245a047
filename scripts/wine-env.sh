# shellcheck shell=bash
# The Wine settings every Windows program of the build runs with, sourced by wine-run.sh and
# wine-session.sh. A "Wine home" folder holds one prefix (prefix/) and, while a session runs,
# the state of its X server (session, display).

# quorvell_wine_home PROGRAM: $QUORVELL_WINE_HOME, else wine/ in the build folder that holds
# PROGRAM (the nearest folder above it with a CMakeCache.txt), else one in the user's cache.
quorvell_wine_home() {
    if [[ -n ${QUORVELL_WINE_HOME:-} ]]; then
        echo "$QUORVELL_WINE_HOME"
        return
    fi
    local folder
    folder=$(cd "$(dirname "$1")" 2>/dev/null && pwd) || folder=/
    while [[ $folder != / ]]; do
        if [[ -f $folder/CMakeCache.txt ]]; then
            echo "$folder/wine"
            return
        fi
        folder=$(dirname "$folder")
    done
    echo "${XDG_CACHE_HOME:-$HOME/.cache}/quorvell/wine"
}

# quorvell_wine_env HOME: exports the settings for the prefix in HOME.
quorvell_wine_env() {
    export WINEPREFIX=$1/prefix WINEARCH=win32 WINEDEBUG=-all
    # No prompt to install Mono or Gecko, no sound driver (there is no device), and no menu
    # entries or file associations written into the user's desktop.
    export WINEDLLOVERRIDES="mscoree,mshtml=;winealsa.drv,winepulse.drv,wineoss.drv=;winemenubuilder.exe=d"
    # Wine's ANSI code page follows the locale: 936 (GBK) for zh_CN.UTF-8, while Linux file
    # names stay UTF-8.
    export LC_ALL=zh_CN.UTF-8
    unset LANGUAGE
    if [[ -f $1/session && -f $1/display ]]; then
        DISPLAY=$(<"$1/display")
        export DISPLAY
    fi
}

# The registry settings that make Chinese text show as glyphs: the system's user-interface fonts
# fall back to WenQuanYi Micro Hei (fonts-wqy-microhei) for characters they lack, and the
# Chinese fonts a program asks for by name are replaced by it (the regular script by AR PL UKai,
# fonts-arphic-ukai).
quorvell_wine_registry() {
    local linked
    multi_string() {
        printf '%s\0\0' "$1" | iconv -f UTF-8 -t UTF-16LE | od -An -v -tx1 |
            tr -s ' \n' '  ' | sed -e 's/^ //' -e 's/ $//' -e 's/ /,/g'
    }
    linked=$(multi_string "wqy-microhei.ttc,WenQuanYi Micro Hei")
    echo 'Windows Registry Editor Version 5.00'
    echo
    echo '[HKEY_LOCAL_MACHINE\Software\Microsoft\Windows NT\CurrentVersion\FontLink\SystemLink]'
    for font in "Tahoma" "Microsoft Sans Serif" "MS Shell Dlg" "MS Shell Dlg 2" "Segoe UI" \
        "Arial" "Courier New" "Lucida Sans Unicode"; do
        echo "\"$font\"=hex(7):$linked"
    done
    echo
    echo '[HKEY_CURRENT_USER\Software\Wine\Fonts\Replacements]'
    for font in "SimSun" "NSimSun" "宋体" "新宋体" "Microsoft YaHei" "微软雅黑"; do
        echo "\"$font\"=\"WenQuanYi Micro Hei\""
    done
    for font in "KaiTi" "楷体"; do
        echo "\"$font\"=\"AR PL UKai CN\""
    done
}

# quorvell_wine_prepare HOME: makes the prefix in HOME (once; wineboot takes several seconds)
# and brings its registry settings up to date. Needs quorvell_wine_env HOME first.
quorvell_wine_prepare() {
    local home=$1 settings wanted
    mkdir -p "$home"
    (
        flock 8
        if [[ ! -f $WINEPREFIX/system.reg ]]; then
            echo "wine: making the prefix $WINEPREFIX"
            wineboot --init >"$home/wineboot.log" 2>&1 || {
                cat "$home/wineboot.log" >&2
                exit 1
            }
        fi
        # Wine links the user's documents, desktop and other folders to the Linux home: the
        # notes file of a program run here, or of a test, would land in the real documents
        # folder. The prefix gets folders of its own instead.
        local link
        for link in "$WINEPREFIX"/drive_c/users/*/*; do
            if [[ -L $link && $(readlink "$link") != "$WINEPREFIX"* ]]; then
                rm "$link" && mkdir "$link"
            fi
        done
        settings=$home/fonts.reg
        wanted=$(quorvell_wine_registry | md5sum | cut -d' ' -f1)
        if [[ $(cat "$WINEPREFIX/.quorvell-registry" 2>/dev/null) != "$wanted" ]]; then
            { printf '\xff\xfe'; quorvell_wine_registry | iconv -f UTF-8 -t UTF-16LE; } >"$settings"
            wine regedit /S "$(winepath -w "$settings")" || exit 1
            echo "$wanted" >"$WINEPREFIX/.quorvell-registry"
        fi
    ) 8>"$home/.prefix-lock"
}
