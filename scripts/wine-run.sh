#!/usr/bin/env bash
# Runs one program of the Windows build under Wine and exits with its exit code: the emulator
# through which CMake and ctest run what the build made (cmake/toolchains/i686-w64-mingw32.cmake).
#     scripts/wine-run.sh PROGRAM.exe [ARGUMENTS...]
# It uses the prefix and, while one runs, the session (wine-session.sh) of the build folder
# that holds PROGRAM; QUORVELL_WINE_HOME names another.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/wine-env.sh"
home=$(quorvell_wine_home "$1")
quorvell_wine_env "$home"
# Inside a session the prefix is ready; run by hand, the first program makes it.
if [[ ! -f $home/session ]]; then
    quorvell_wine_prepare "$home"
fi
exec wine "$@"
