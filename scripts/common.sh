# Shared by scripts/run, scripts/test and friends: package installation and the build.
# shellcheck shell=bash

ZEMLO_ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

# Debian packages the build, the window and the tests need.
ZEMLO_PACKAGES=(
    cmake g++ make pkg-config
    qt6-base-dev libgl-dev
    libgtest-dev libgmock-dev libbenchmark-dev
    xvfb xdotool imagemagick x11-utils fonts-wine
    clang libclang-rt-14-dev valgrind
    desktop-file-utils appstream dpkg-dev file python3
    libcli11-dev libfreetype-dev libpng-dev zlib1g-dev nlohmann-json3-dev
    xfonts-utils kbd console-setup-linux xfonts-base fonts-dejavu-core pcf2bdf
)

# Installs whatever of the given packages is missing (as root, or through sudo).
zemlo_install_packages() {
    local missing=()
    local p
    for p in "$@"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    echo "Installing: ${missing[*]}"
    local sudo=()
    [ "$(id -u)" -ne 0 ] && sudo=(sudo)
    "${sudo[@]}" apt-get update -qq
    DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

# Configures and builds into build/<name> with the extra CMake arguments given.
zemlo_build() {
    local name=$1
    shift
    cmake -S "$ZEMLO_ROOT" -B "$ZEMLO_ROOT/build/$name" "$@" >/dev/null
    cmake --build "$ZEMLO_ROOT/build/$name" -j"$(nproc)"
}
