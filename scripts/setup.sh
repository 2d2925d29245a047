#!/usr/bin/env bash
# Installs the Debian packages listed in scripts/packages.txt that are not installed yet, as
# root or, for another user, through sudo. Does nothing (and needs no network) when everything
# is in place.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
mapfile -t wanted < <(grep -vE '^\s*(#|$)' "$here/packages.txt")
missing=()
for package in "${wanted[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$package")
    fi
done
((${#missing[@]})) || exit 0

echo "installing: ${missing[*]}"
as_root=()
if ((EUID != 0)); then
    if ! command -v sudo >/dev/null; then
        echo "setup: installing packages needs root, and sudo is not installed." >&2
        echo "setup: run this as root (for example: su -c 'bash scripts/setup.sh')," >&2
        echo "setup: or install them yourself: apt-get install ${missing[*]}" >&2
        exit 1
    fi
    echo "setup: not running as root: installing through sudo"
    as_root=(sudo)
fi
if ! "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -qq ||
    ! "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive \
        apt-get install -y -qq --no-install-recommends "${missing[@]}"; then
    echo "setup: installing the packages failed${as_root:+ (through sudo)}." >&2
    echo "setup: run this as root, or install them yourself: apt-get install ${missing[*]}" >&2
    exit 1
fi
