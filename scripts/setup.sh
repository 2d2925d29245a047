#!/usr/bin/env bash
# Installs the Debian packages listed in scripts/packages.txt and scripts/packages-windows.txt
# that are not installed yet, as root or, for another user, through sudo; then what the Windows
# build needs besides (scripts/setup-windows.sh). Does nothing (and needs no network) when
# everything is in place.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
# Both lists in one go: one package-list update on a fresh machine.
"$here/install-packages.sh" "$here/packages.txt" "$here/packages-windows.txt"
"$here/setup-windows.sh"
