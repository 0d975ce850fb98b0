#!/usr/bin/env bash
# Installs what building, running, testing and packaging orbedit needs, from Debian's packages.
set -euo pipefail
packages=(
    build-essential cmake ninja-build pkg-config ccache
    zlib1g-dev libgtest-dev libgmock-dev libbenchmark-dev
    qt6-base-dev qt6-base-dev-tools qt6-serialport-dev libgl-dev
    clang lld libclang-rt-dev
    xvfb xauth ghostscript openbox x11-utils
    desktop-file-utils appstream shared-mime-info man-db lintian dtv-scan-tables
)
missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -eq 0 ]; then
    exit 0
fi
SUDO=""
if [ "$(id -u)" -ne 0 ]; then
    SUDO="sudo"
fi
echo "Installing: ${missing[*]}"
$SUDO apt-get update -qq
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
