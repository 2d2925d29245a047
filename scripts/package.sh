#!/usr/bin/env bash
# Builds the Debian package of Quorvell into out/ from the default build (stripped on the
# way), after installing what is needed and building what changed:
#     bash scripts/package.sh
#     apt install ./out/quorvell_*.deb
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/scripts/setup.sh"
"$top/scripts/build.sh" default
mkdir -p "$top/out"
rm -f "$top/out"/quorvell_*.deb "$top/build/package"/quorvell_*.deb
# CPack's working folder stays in the build folder; only the package lands in out/.
(cd "$top/build" && cpack -B "$top/build/package")
cp "$top/build/package"/quorvell_*.deb "$top/out/"
echo "The package is $(ls "$top/out"/quorvell_*.deb)"
