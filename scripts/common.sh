# Shared by scripts/run, scripts/test and friends: package installation and the build.
# shellcheck shell=bash

ZEMLO_ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

# What the build and the two programs need: the compiler, CMake, Qt for the editor, the
# libraries of zemlofont-tool, and the window's font.
ZEMLO_RUN_PACKAGES=(
    cmake g++ make pkg-config
    qt6-base-dev libgl-dev
    libcli11-dev nlohmann-json3-dev libfreetype-dev libpng-dev zlib1g-dev
    fonts-wine
)

# A private X server for the editor when there is no display; xvfb-run also needs xauth, which
# xvfb only recommends.
ZEMLO_DISPLAY_PACKAGES=(xvfb xauth)

# Everything scripts/test runs: the run packages, the test frameworks, the real-window and
# package tools, the sanitizer, fuzzing and memcheck toolchains, and the real fonts and font
# tools the tests read and compare against, and gdb, whose code the scan tests write fonts into.
ZEMLO_TEST_PACKAGES=(
    "${ZEMLO_RUN_PACKAGES[@]}"
    libgtest-dev libgmock-dev libbenchmark-dev
    xvfb xauth xdotool imagemagick x11-utils
    clang libclang-rt-14-dev valgrind libc6-dbg
    desktop-file-utils appstream dpkg-dev file python3 jq
    console-setup-linux xfonts-base fonts-dejavu-core pcf2bdf xfonts-utils kbd
    gdb
)

# What builds the scan's evaluation images (bench/scan-eval/scan_eval.py), for scripts/scan-eval
# and the scan bench: the fonts and their tools, ImageMagick, and the packages whose files are
# the images' filler (bench/scan-eval/filler-packages), so that every machine has the same ones.
mapfile -t ZEMLO_SCAN_EVAL_PACKAGES < <(grep -v '^#' "$ZEMLO_ROOT/bench/scan-eval/filler-packages")
ZEMLO_SCAN_EVAL_PACKAGES+=(python3 bc imagemagick console-setup-linux xfonts-base fonts-dejavu-core)

# The calling script's name as the user typed it, for messages.
zemlo_script_name() {
    echo "scripts/$(basename "$0")"
}

# Installs whatever of the given packages is missing: as root directly, otherwise through sudo.
# Without the right to (no sudo, or not allowed to use it) it says in one line what to ask an
# administrator for, and fails.
zemlo_install_packages() {
    local missing=()
    local p
    for p in "$@"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
    done
    [ ${#missing[@]} -eq 0 ] && return 0

    # sudo's env_reset drops DEBIAN_FRONTEND, so it goes through env on the far side.
    local as_root=(env DEBIAN_FRONTEND=noninteractive)
    if [ "$(id -u)" -ne 0 ]; then
        zemlo_sudo_allowed "${missing[@]}"
        as_root=(sudo "${as_root[@]}")
    fi
    echo "Installing: ${missing[*]}" >&2
    "${as_root[@]}" apt-get update -qq
    "${as_root[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

# Returns when sudo lets us run commands, at once or after a password typed at a terminal;
# otherwise says why in one line, with the packages to ask an administrator for, and exits.
zemlo_sudo_allowed() {
    local why
    if ! command -v sudo >/dev/null 2>&1; then
        why="sudo is not installed"
    elif sudo -n true 2>/dev/null; then
        return 0
    elif [ ! -t 0 ]; then
        why="sudo wants a password and there is no terminal to type it at"
    else
        echo "$(zemlo_script_name) installs with sudo: $*" >&2
        sudo -v 2>/dev/null && return 0
        why="sudo refused $(id -un): a wrong password, or no right to use it"
    fi
    echo "$(zemlo_script_name): cannot install the packages it needs ($why);" \
        "ask an administrator to run: apt-get install --no-install-recommends $*" >&2
    exit 1
}

# Parallel jobs for builds and test runs: ZEMLO_JOBS, or every core.
ZEMLO_JOBS=${ZEMLO_JOBS:-$(nproc)}

# Configures and builds into build/<name> with the extra CMake arguments given.
zemlo_build() {
    local name=$1
    shift
    cmake -S "$ZEMLO_ROOT" -B "$ZEMLO_ROOT/build/$name" "$@" >/dev/null
    cmake --build "$ZEMLO_ROOT/build/$name" -j"$ZEMLO_JOBS"
}
