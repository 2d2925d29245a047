#!/usr/bin/env bash
# Renders the Windows program's main window under each of the nine colour schemes with
# SkinH_EL.dll, under Wine in the build's Wine session (a private X server with a window
# manager), into out/schemes-windows/<scheme>.png. Builds what it needs first.
#   bash tools/render_schemes_windows.sh [page 0-5]     (default 5, the settings page)
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
cd "$top"
bash scripts/build.sh windows skin_gallery_win32 SkinH_EL
home="$top/build-windows/wine"
trap 'bash "$top/scripts/wine-session.sh" stop "$home" || true' EXIT
bash "$top/scripts/wine-session.sh" start "$home"
source "$top/scripts/wine-env.sh"
quorvell_wine_env "$home"

folder="$top/out/schemes-windows"
mkdir -p "$folder"
# The program writes BMP files into a folder of Wine's drive Z: (the Linux root).
bash "$top/scripts/wine-run.sh" "$top/build-windows/bin/skin_gallery_win32.exe" \
    "Z:${folder//\//\\}" "${1:-5}"
for picture in "$folder"/*.bmp; do
    convert "$picture" "${picture%.bmp}.png"
    rm -f "$picture"
done
echo "The nine pictures are in $folder"
