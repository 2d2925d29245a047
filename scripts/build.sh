#!/usr/bin/env bash
# Configures and builds one preset ("default", "asan", "tsan", "fuzz" or "windows"); fast when
# nothing changed. Targets named after the preset are built with what they need, and nothing else:
#   scripts/build.sh default quorvell
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
preset=${1:-default}
shift $(($# > 0 ? 1 : 0))
cd "$top"
# ccache (when installed) keys objects by paths relative to the top folder, so every clone hits.
export CCACHE_BASEDIR=${CCACHE_BASEDIR:-$top} CCACHE_NOHASHDIR=${CCACHE_NOHASHDIR:-1}
# Configured every time (a second or two): the preset's settings reach an older build folder.
cmake --preset "$preset" >/dev/null
if (($# > 0)); then
    cmake --build --preset "$preset" --target "$@"
else
    cmake --build --preset "$preset"
fi
