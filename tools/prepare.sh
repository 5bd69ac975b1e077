#!/usr/bin/env bash
# Installs the packages that are missing, then configures, builds and bakes.
#   tools/prepare.sh PRESET [TARGET...]
set -euo pipefail
cd "$(dirname "$0")/.."
preset=$1
shift

install_missing_packages() {
    local wanted missing as_root=()
    wanted=$(sed 's/#.*//' packages.txt | xargs -n1 | sort -u)
    if ! command -v dpkg-query >/dev/null; then
        echo "This is not Debian: see that you have what packages.txt lists."
        return
    fi
    missing=$(comm -23 <(echo "$wanted") <(dpkg-query -W -f '${db:Status-Status} ${Package}\n' | sed -n 's/^installed //p' | sort -u) | xargs)
    [ -n "$missing" ] || return 0

    if [ "$(id -u)" -eq 0 ]; then
        echo "Installing: $missing"
    else
        echo "Installing with sudo, which may ask for your password: $missing"
        as_root=(sudo)
    fi
    "${as_root[@]}" apt-get update -qq
    # shellcheck disable=SC2086
    "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends $missing
}

install_missing_packages
folder=build-$preset
[ "$preset" != release ] || folder=build
[ -f "$folder/build.ninja" ] || cmake --preset "$preset"
cmake --build --preset "$preset" ${1:+--target "$@"}
