#!/usr/bin/env bash
# Everything the Windows build and its tests under Wine need on a Debian 12 machine, beside the
# packages of scripts/packages-windows.txt: the zh_CN.UTF-8 locale (Wine's code page 936), and
# libpng and GoogleTest built with the cross compiler from Debian's own sources. What it builds
# is kept outside the clone, one folder per name and version, in
#     $QUORVELL_MINGW_CACHE (default /var/cache/quorvell/mingw-i686)
# where cmake/toolchains/i686-w64-mingw32.cmake finds it; a second run, or a fresh clone on the
# same machine, builds nothing.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
top=$(dirname "$here")
toolchain=$top/cmake/toolchains/i686-w64-mingw32.cmake
cache=${QUORVELL_MINGW_CACHE:-/var/cache/quorvell/mingw-i686}
export QUORVELL_MINGW_CACHE=$cache

# The libpng of Debian 12's main archive (not a security update, whose sources a mirror may
# lack). When the mirror no longer has it, the build says so; set the version it has.
libpng_version=1.6.39-2+deb12u5
# Raised when the way a library is built changes, so every cache builds it again.
recipe=1

"$here/install-packages.sh" "$here/packages-windows.txt"

as_root=()
((EUID == 0)) || as_root=(sudo)

# Wine takes its ANSI code page from the locale: zh_CN.UTF-8 gives 936, and only when the
# locale is generated. It is added to the archive as it is (locale-gen would rebuild the whole
# archive) and to locale.gen, so that the next locale-gen keeps it.
if ! locale -a 2>/dev/null | grep -qix 'zh_CN\.utf-\?8'; then
    echo "setup: generating the zh_CN.UTF-8 locale"
    "${as_root[@]}" localedef -i zh_CN -c -f UTF-8 -A /usr/share/locale/locale.alias zh_CN.UTF-8
    if ! grep -qx 'zh_CN.UTF-8 UTF-8' /etc/locale.gen 2>/dev/null; then
        echo 'zh_CN.UTF-8 UTF-8' | "${as_root[@]}" tee -a /etc/locale.gen >/dev/null
    fi
fi

if [[ ! -d $cache || ! -w $cache ]]; then
    if ((EUID == 0)); then
        mkdir -p "$cache"
    else
        sudo install -d -o "$(id -u)" -g "$(id -g)" "$cache"
    fi
fi
# The compiler goes into each stamp: a new compiler builds the libraries again.
compiler=$(dpkg-query -W -f='${Version}' g++-mingw-w64-i686-posix)

# is_built NAME VERSION: the cache holds NAME at VERSION, built by this compiler and recipe.
stamp_text() { printf 'name=%s\nversion=%s\ncompiler=%s\nrecipe=%s\n' "$1" "$2" "$compiler" "$recipe"; }
is_built() { [[ -f $cache/$1-$2/.stamp && $(<"$cache/$1-$2/.stamp") == "$(stamp_text "$1" "$2")" ]]; }

work=""
cleanup() { if [[ -n $work ]]; then rm -rf "$work"; fi; }
trap cleanup EXIT
# Two setups at once (two clones, or CI beside a developer) build one after the other.
exec 9>"$cache/.lock"
flock 9

# build_into NAME VERSION SOURCE [CMAKE OPTIONS...]: configures, builds and installs SOURCE with
# the cross compiler into the cache; the folder appears whole or not at all.
build_into() {
    local name=$1 version=$2 source=$3 start=$SECONDS
    shift 3
    local dest=$cache/$name-$version
    rm -rf "$dest" "$dest.part"
    if ! {
        cmake -S "$source" -B "$work/build-$name" -G Ninja -Wno-dev \
            -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_BUILD_TYPE=Release \
            -DCMAKE_INSTALL_PREFIX="$dest.part" "$@" &&
            cmake --build "$work/build-$name" -j 2 &&
            cmake --install "$work/build-$name"
    } >"$work/$name.log" 2>&1; then
        tail -n 40 "$work/$name.log" >&2
        echo "setup: building $name $version for Windows failed" >&2
        exit 1
    fi
    stamp_text "$name" "$version" >"$dest.part/.stamp"
    mv "$dest.part" "$dest"
    echo "setup: built $name $version for Windows in $((SECONDS - start)) s: $dest"
}

# The first entry of the configured Debian mirror for this release: "URI signed-by-file".
debian_mirror() {
    local codename files=()
    codename=$(. /etc/os-release && echo "$VERSION_CODENAME")
    [[ -f /etc/apt/sources.list ]] && files+=(/etc/apt/sources.list)
    files+=(/etc/apt/sources.list.d/*.list)
    for file in "${files[@]}"; do
        [[ -f $file ]] || continue
        awk -v suite="$codename" '
            $1 == "deb" {
                i = 2; keys = ""
                if ($i ~ /^\[/) { while ($i !~ /\]$/) keys = keys " " $(i++); keys = keys " " $(i++) }
                if ($(i + 1) == suite) {
                    signed = ""
                    if (match(keys, /signed-by=[^] ]+/)) signed = substr(keys, RSTART + 10, RLENGTH - 10)
                    print $i, signed; exit
                }
            }' "$file"
    done
    for file in /etc/apt/sources.list.d/*.sources; do
        [[ -f $file ]] || continue
        awk -v suite="$codename" '
            BEGIN { RS = ""; FS = "\n" }
            {
                delete field
                for (i = 1; i <= NF; i++) {
                    if ($i ~ /^#/ || $i !~ /^[A-Za-z-]+:/) continue
                    key = tolower(substr($i, 1, index($i, ":") - 1))
                    value = substr($i, index($i, ":") + 1); gsub(/^[ \t]+|[ \t]+$/, "", value)
                    field[key] = value
                }
                if (field["enabled"] == "no") next
                if ((" " field["types"] " ") !~ / deb / || (" " field["suites"] " ") !~ (" " suite " ")) next
                split(field["uris"], uri, " ")
                signed = field["signed-by"] ~ /^\// ? field["signed-by"] : ""
                print uri[1], signed; exit
            }' "$file"
    done
}

# Debian's libpng source package, fetched through a private apt configuration (the machine's
# own lists stay as they are), with Debian's patches applied.
fetch_libpng() {
    local mirror signed apt_private versions
    read -r mirror signed < <(debian_mirror | head -n 1) || true
    if [[ -z ${mirror:-} ]]; then
        echo "setup: no Debian mirror for this release in /etc/apt/sources.list{,.d}" >&2
        exit 1
    fi
    mkdir -p "$work/apt/lists/partial" "$work/apt/cache/archives/partial" "$work/apt/parts"
    echo "deb-src ${signed:+[signed-by=$signed] }$mirror $(. /etc/os-release && echo "$VERSION_CODENAME") main" \
        >"$work/apt/sources.list"
    apt_private=(-o Dir::Etc::SourceList="$work/apt/sources.list"
        -o Dir::Etc::SourceParts="$work/apt/parts" -o Dir::State::Lists="$work/apt/lists"
        -o Dir::Cache="$work/apt/cache" -o APT::Sandbox::User="$(id -un)")
    apt-get "${apt_private[@]}" update -qq
    versions=$(apt-cache "${apt_private[@]}" showsrc libpng1.6 | sed -n 's/^Version: //p')
    if ! grep -qxF "$libpng_version" <<<"$versions"; then
        echo "setup: $mirror has libpng1.6 ${versions//$'\n'/ }, not $libpng_version:" \
            "set libpng_version in scripts/setup-windows.sh" >&2
        exit 1
    fi
    (cd "$work" && apt-get "${apt_private[@]}" source -qq "libpng1.6=$libpng_version" >/dev/null)
}

if ! is_built googletest "$(dpkg-query -W -f='${Version}' googletest)" ||
    ! is_built libpng "$libpng_version"; then
    work=$(mktemp -d "${TMPDIR:-/tmp}/quorvell-mingw.XXXXXX")
fi

# GoogleTest from Debian's sources in /usr/src/googletest. On Windows it locks with its own
# Win32 mutexes; without pthreads the library and the tests agree on that.
gtest_version=$(dpkg-query -W -f='${Version}' googletest)
if ! is_built googletest "$gtest_version"; then
    build_into googletest "$gtest_version" /usr/src/googletest -Dgtest_disable_pthreads=ON
fi

# libpng, static, on Debian's mingw zlib.
if ! is_built libpng "$libpng_version"; then
    start=$SECONDS
    fetch_libpng
    echo "setup: fetched Debian's libpng1.6 $libpng_version in $((SECONDS - start)) s"
    build_into libpng "$libpng_version" "$(find "$work" -maxdepth 1 -type d -name 'libpng1.6-*' | head -n 1)" \
        -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF
fi
