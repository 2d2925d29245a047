#!/usr/bin/env bash
# Installs the Debian packages named in the given lists (one per line, "#" starts a comment)
# that are not installed yet, as root or, for another user, through sudo. A name ending in
# ":i386" adds that architecture first. Does nothing (and needs no network) when everything is
# in place.
#     bash scripts/install-packages.sh LIST...
set -euo pipefail
wanted=()
for list in "$@"; do
    mapfile -t -O "${#wanted[@]}" wanted < <(sed -e 's/#.*//' -e 's/[[:space:]]//g' "$list" | grep -v '^$')
done
# One query for all. A name without ":arch" means the machine's own architecture (or "all").
native=$(dpkg --print-architecture)
declare -A installed=()
while read -r name arch status; do
    [[ $status == ii ]] && installed[$name:$arch]=1
done < <(dpkg-query -W -f='${Package} ${Architecture} ${db:Status-Abbrev}\n' "${wanted[@]}" 2>/dev/null || true)
missing=()
for package in "${wanted[@]}"; do
    if [[ $package == *:* ]]; then
        [[ -n ${installed[$package]:-} ]] || missing+=("$package")
    else
        [[ -n ${installed[$package:$native]:-}${installed[$package:all]:-} ]] || missing+=("$package")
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
foreign=$(dpkg --print-foreign-architectures)
for package in "${missing[@]}"; do
    if [[ $package == *:i386 ]] && ! grep -qx i386 <<<"$foreign"; then
        "${as_root[@]}" dpkg --add-architecture i386
        foreign+=$'\ni386'
    fi
done
# Other installs may be running on this machine: wait for the package database, not fail.
apt=(env DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=900)
if ! "${as_root[@]}" "${apt[@]}" update -qq ||
    ! "${as_root[@]}" "${apt[@]}" install -y -qq --no-install-recommends "${missing[@]}"; then
    echo "setup: installing the packages failed${as_root:+ (through sudo)}." >&2
    echo "setup: run this as root, or install them yourself: apt-get install ${missing[*]}" >&2
    exit 1
fi
