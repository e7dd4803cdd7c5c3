# Shared by the scripts of this folder: packages, building, and a private Wine.
set -euo pipefail
ulimit -c 0

# Debian's 64-bit Wine has no preloader. Once in some thousand starts, the kernel's random heap lands on an address that
# Windows programs need, and the program ends without a word. So the script starts over without that randomness.
if [[ -z ${VK_FIXED_ADDRESSES:-} ]] && setarch -R true 2>/dev/null; then
    VK_FIXED_ADDRESSES=1 exec setarch -R "$BASH" "$0" "$@"
fi

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
packages=(g++-mingw-w64-i686-posix g++-mingw-w64-x86-64-posix mingw-w64-tools libwine-dev wine wine64 wine32:i386
          qemu-user googletest cmake ninja-build xvfb xauth fonts-wine fonts-liberation)

install_packages() {
    local missing=() package as_root=()
    for package in "${packages[@]}"; do
        [[ $(dpkg-query -W -f='${db:Status-Status}' "$package" 2>/dev/null) == installed* ]] || missing+=("$package")
    done
    ((${#missing[@]})) || return 0

    echo "Installing ${missing[*]}"
    ((EUID == 0)) || as_root=(sudo)
    "${as_root[@]}" dpkg --add-architecture i386
    "${as_root[@]}" apt-get update -qq
    "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

# build x86|x64 [targets...]
build() {
    local arch=$1
    shift
    [[ -f $root/build/$arch/build.ninja ]] || cmake -S "$root" --preset "$arch" --log-level=WARNING >/dev/null
    cmake --build "$root/build/$arch" --target all "$@"
}

# Starts a display that nobody sees.
start_display() {
    local number
    exec {number}< <(exec Xvfb -displayfd 1 -screen 0 1280x1024x24 -nolisten tcp -noreset 2>/dev/null)
    display_process=$!
    read -r -u "$number" number
    export DISPLAY=:$number
}

# Where the kernel runs no 32-bit programs, 32-bit Wine runs under emulation: it starts every process through the
# preloader beside it, so it gets a tree of its own with ours.
emulate_wine32() {
    local tree=$root/build/wine32-emulated
    mkdir -p "$tree/lib/wine"
    cp /usr/lib/wine/wine "$tree/lib/wine/"
    ln -sfn /usr/lib/wine/wineserver "$tree/lib/wine/wineserver"
    ln -sfn /usr/lib/i386-linux-gnu "$tree/lib/i386-linux-gnu"
    ln -sfn /usr/share "$tree/share"
    printf '#!/bin/sh\nexec qemu-i386 -R 0x81000000 -s 1048576 "$@"\n' >"$tree/lib/wine/wine-preloader"
    chmod +x "$tree/lib/wine/wine-preloader"
    wine=("$tree/lib/wine/wine-preloader" "$tree/lib/wine/wine")
}

# start_wine x86|x64: afterwards "${wine[@]}" runs a program of that build, and $bin is its folder.
start_wine() {
    bin=$root/build/$1/bin
    export WINEPREFIX=$root/build/wine-$1 WINEDEBUG=-all WINEDLLOVERRIDES='mscoree,mshtml=;winedbg.exe,winemenubuilder.exe=d'
    if [[ $1 == x64 ]]; then
        export WINEARCH=win64
        wine=(/usr/lib/wine/wine64)
    else
        export WINEARCH=win32
        wine=(/usr/lib/wine/wine)
        "${wine[@]}" --version &>/dev/null || emulate_wine32
    fi
    [[ -n ${DISPLAY:-} ]] || start_display
    mkdir -p "$WINEPREFIX"
    stop_wine
    /usr/lib/wine/wineserver64 -p
    "${wine[@]}" wineboot &>"$WINEPREFIX.log" </dev/null
}

stop_wine() {
    [[ ${WINEPREFIX:-} == "$root"/build/* ]] || return 0
    /usr/lib/wine/wineserver64 -k 2>/dev/null || true
    /usr/lib/wine/wineserver64 -w 2>/dev/null || true
}

# register [/u]: both DLLs of the running Wine's build.
register() {
    (cd "$bin" && timeout 300 "${wine[@]}" regsvr32 /s "$@" VK_6930_FF_Components.dll VK_6930_FF.dll) &>>"$WINEPREFIX.log" ||
        { echo "regsvr32 $* failed; see $WINEPREFIX.log" >&2; return 1; }
}

clean_up() {
    stop_wine
    [[ -z ${display_process:-} ]] || kill "$display_process" 2>/dev/null || true
}
trap clean_up EXIT
