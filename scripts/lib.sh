# Steps the project's scripts share; sourced, never run. The caller is at the clone's root.

# `sudo_cmd`: empty as root, else sudo, for the steps that change the system.
sudo_cmd=()
[ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)

# Ends the script with a message that names it.
die() {
    echo "$(basename "$0"): $*" >&2
    exit 1
}

# Ends the script when a command it needs is missing.
need() {
    local tool
    for tool in "$@"; do
        command -v "$tool" >/dev/null || die "$tool is missing (scripts/deps installs it)"
    done
}

# Configures build directory DIR from SOURCE with the further arguments, once: a directory that
# has a cache is left as it is.
configure_once() {
    local dir=$1 source=$2
    shift 2
    [ -f "$dir/CMakeCache.txt" ] || cmake -S "$source" -B "$dir" "$@" >/dev/null
}

# The Windows serial link's cross build, which the tests and the benchmarks share.
configure_wine_link() {
    configure_once build-wine tests/wine -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DCMAKE_TOOLCHAIN_FILE="$PWD/cmake/mingw-w64-x86_64.cmake"
}
