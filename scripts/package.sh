#!/usr/bin/env bash
# Builds the Debian package of orbedit: a release build of the programs in build-package/ with Debian's hardening
# flags, `cpack -G DEB`, then lintian. Prints the package's path; install it with
#   sudo apt install ./build-package/orbedit_VERSION_ARCH.deb
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"
bash scripts/install-deps.sh

export CCACHE_BASEDIR="$root" CCACHE_NOHASHDIR=1
CXXFLAGS="$(dpkg-buildflags --get CXXFLAGS) $(dpkg-buildflags --get CPPFLAGS)"
LDFLAGS="$(dpkg-buildflags --get LDFLAGS)"
export CXXFLAGS LDFLAGS
cmake -S . -B build-package -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_INSTALL_PREFIX=/usr \
    -DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DORBEDIT_TESTS=OFF -DORBEDIT_BENCH=OFF
cmake --build build-package
rm -f build-package/orbedit_*.deb
(cd build-package && cpack -G DEB)
deb="$(ls build-package/orbedit_*.deb)"
lintian --fail-on error "$deb"
echo "$deb"
