#!/usr/bin/env bash
# Checks the Debian package that scripts/package.sh made: it holds exactly the program, the
# skin library at the path the program tries first, the sound and HTTP modules beside it (where
# the program looks for them), the menu entry, the four icons, the software-centre entry, the
# manual page and the package documents; and desktop-file-validate,
# appstreamcli and lintian find nothing to report. Exits non-zero at the first fault.
#     bash scripts/check_package.sh [PACKAGE]
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
shopt -s nullglob
if [[ -n ${1:-} ]]; then packages=("$1"); else packages=("$top"/out/quorvell_*.deb); fi
if ((${#packages[@]} != 1)); then
    echo "check_package: expected one package in out/, found ${#packages[@]}" >&2
    exit 1
fi
deb=${packages[0]}
fail() { echo "check_package: $deb: $*" >&2; exit 1; }

work=$(mktemp -d "${TMPDIR:-/tmp}/quorvell-package.XXXXXX")
trap 'rm -rf "$work"' EXIT
dpkg-deb -x "$deb" "$work/root"
root=$work/root

# The skin library's preferred path is written into the program when it is built.
[[ -f $root/usr/bin/quorvell ]] || fail "no usr/bin/quorvell"
skin=$(strings -a "$root/usr/bin/quorvell" | grep -E '^/.+/libSkinH_EL\.so$') ||
    fail "the program names no absolute path of its skin library"
[[ $skin != *$'\n'* ]] || fail "the program names several paths of its skin library: $skin"
metainfo=$(cd "$root" && ls usr/share/metainfo/*.metainfo.xml 2>/dev/null) ||
    fail "no software-centre entry in usr/share/metainfo"

# The program loads its modules from the folder it was built to install them in, the skin
# library's folder.
modules=${skin%/*}
strings -a "$root/usr/bin/quorvell" | grep -xF "$modules" >/dev/null ||
    fail "the program does not name $modules, the folder of its modules"

expected=$(sort <<LIST
usr/bin/quorvell
${skin#/}
${modules#/}/libquorvell_sound.so
${modules#/}/libquorvell_http.so
usr/share/applications/quorvell.desktop
usr/share/icons/hicolor/16x16/apps/quorvell.png
usr/share/icons/hicolor/32x32/apps/quorvell.png
usr/share/icons/hicolor/48x48/apps/quorvell.png
usr/share/icons/hicolor/256x256/apps/quorvell.png
$metainfo
usr/share/man/man1/quorvell.1.gz
usr/share/doc/quorvell/copyright
usr/share/doc/quorvell/changelog.gz
LIST
)
actual=$(cd "$root" && find . -type f -printf '%P\n' | sort)
if [[ $actual != "$expected" ]]; then
    diff <(echo "$expected") <(echo "$actual") >&2 || true
    fail "holds other files than expected (< expected, > found)"
fi

# Each icon is a PNG of its size: the width and height in its header, big-endian.
for size in 16 32 48 256; do
    picture=$root/usr/share/icons/hicolor/${size}x${size}/apps/quorvell.png
    read -r width height < <(od -An -tu4 --endian=big -j16 -N8 "$picture")
    [[ $width == "$size" && $height == "$size" ]] || fail "icon ${size}x${size} is ${width}x${height}"
done

# The package's version is the newest entry of its change log and of its software-centre entry.
version=$(dpkg-deb -f "$deb" Version)
changes=$(zcat "$root/usr/share/doc/quorvell/changelog.gz" | sed -n 1p)
[[ $changes == "quorvell ($version) "* ]] ||
    fail "version $version, but the change log begins with: $changes"
release=$(grep -m 1 -o '<release version="[^"]*"' "$root/$metainfo")
[[ $release == "<release version=\"$version\"" ]] ||
    fail "version $version, but the newest release of $metainfo is: $release"

# Each tool reports nothing: no error, warning or remark.
report=$(desktop-file-validate "$root/usr/share/applications/quorvell.desktop" 2>&1) &&
    [[ -z $report ]] || fail "desktop-file-validate: $report"
report=$(appstreamcli validate --no-net "$root/$metainfo" 2>&1) &&
    ! grep -qE '^[EWIP]: ' <<<"$report" || fail "appstreamcli validate: $report"
report=$(appstreamcli validate-tree --no-net "$root" 2>&1) &&
    ! grep -qE '^[EWIP]: ' <<<"$report" || fail "appstreamcli validate-tree: $report"
# lintian warns that it runs as root, which CI does; only its findings count.
report=$(lintian --fail-on error,warning "$deb" 2>/dev/null) && [[ -z $report ]] ||
    fail "lintian: $report"
echo "check_package: $deb holds what it should, and desktop-file-validate, appstreamcli and lintian report nothing"
