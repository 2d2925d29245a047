#!/usr/bin/env bash
# Builds the Windows program (preset "windows") and writes the two downloads for Windows into
# out/, each holding quorvell.exe and SkinH_EL.dll side by side (stripped of debug information):
#     out/quorvell-VERSION-setup.exe    the setup program (NSIS): Program Files\Quorvell, a
#                                       Start-menu shortcut, removal from the list of programs;
#                                       /S installs and removes without questions
#     out/quorvell-VERSION-windows.zip  the portable program: unpack the folder Quorvell anywhere
#                                       and start quorvell.exe
#     bash scripts/package-windows.sh
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=$top/build-windows
"$top/scripts/setup.sh"
for tool in makensis zip i686-w64-mingw32-strip; do
    if ! command -v "$tool" >/dev/null; then
        echo "package-windows: $tool is missing after scripts/setup.sh" >&2
        exit 1
    fi
done

cd "$top"
cmake --preset windows >/dev/null
# The skin library is a target of its own (skinlib/); a tree without it makes no download, even
# when an old SkinH_EL.dll still lies in the build folder.
targets=$(cmake --build "$build" --target help 2>/dev/null || true)
if ! grep -qE '(^|[ .])SkinH_EL(:|$)' <<<"$targets"; then
    echo "package-windows: this tree builds no SkinH_EL.dll (no target SkinH_EL in $build)" >&2
    exit 1
fi
bash "$top/scripts/build.sh" windows quorvell SkinH_EL

program=$build/bin/quorvell.exe
library=$build/bin/SkinH_EL.dll
for file in "$program" "$library"; do
    if [[ ! -f $file ]]; then
        echo "package-windows: $file is missing: the build made no $(basename "$file")" >&2
        exit 1
    fi
done
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
if [[ ! $version =~ ^[0-9]+\.[0-9]+$ ]]; then
    echo "package-windows: no MAJOR.MINOR project version in $build/CMakeCache.txt ($version)" >&2
    exit 1
fi

# The files as they ship, in a folder of their own.
stage=$build/package
rm -rf "$stage"
mkdir -p "$stage/Quorvell"
i686-w64-mingw32-strip -o "$stage/Quorvell/quorvell.exe" "$program"
i686-w64-mingw32-strip -o "$stage/Quorvell/SkinH_EL.dll" "$library"

mkdir -p "$top/out"
setup=$top/out/quorvell-$version-setup.exe
archive=$top/out/quorvell-$version-windows.zip
rm -f "$setup" "$archive"
makensis -V2 -INPUTCHARSET UTF8 -DVERSION="$version" \
    -DPROGRAM="$stage/Quorvell/quorvell.exe" -DSKIN_LIBRARY="$stage/Quorvell/SkinH_EL.dll" \
    -DICON="$top/src/assets/files/quorvell.ico" -DOUTFILE="$setup" \
    "$top/packaging/windows/quorvell.nsi"
# The portable program: the folder Quorvell with both files; -X leaves out Unix ownership.
(cd "$stage" && zip -q -X -r "$archive" Quorvell)
echo "The setup program is $setup ($(stat -c %s "$setup") bytes)"
echo "The portable archive is $archive ($(stat -c %s "$archive") bytes)"
