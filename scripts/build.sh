#!/usr/bin/env bash
# Configures and builds one preset ("default", "asan", "tsan", "fuzz" or "windows"); fast when
# nothing changed.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
preset=${1:-default}
cd "$top"
# ccache (when installed) keys objects by paths relative to the top folder, so every clone hits.
export CCACHE_BASEDIR=${CCACHE_BASEDIR:-$top} CCACHE_NOHASHDIR=${CCACHE_NOHASHDIR:-1}
# Configured every time (a second or two): the preset's settings reach an older build folder.
cmake --preset "$preset" >/dev/null
cmake --build --preset "$preset"
