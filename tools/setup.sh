# Shared by ./run and ./test: installs what is missing and builds one configuration.
# Sourced, not run.

WRIGHT_PACKAGES=(cmake ninja-build g++ qt6-base-dev libgl-dev fonts-dejavu-core libgtest-dev libgmock-dev desktop-file-utils)

wright_install() {
    local missing=()
    local p
    for p in "${WRIGHT_PACKAGES[@]}" "$@"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    echo "Installing: ${missing[*]}"
    local sudo=()
    [ "$(id -u)" -eq 0 ] || sudo=(sudo)
    export DEBIAN_FRONTEND=noninteractive
    "${sudo[@]}" apt-get update -qq
    "${sudo[@]}" apt-get install -y --no-install-recommends "${missing[@]}"
}

# wright_build DIR BUILD_TYPE [cmake options...]
wright_build() {
    local dir=$1 type=$2
    shift 2
    cmake -S "$WRIGHT_ROOT" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE="$type" "$@" >/dev/null
    cmake --build "$dir" --parallel "$(nproc)"
}
