#!/usr/bin/env bash
# Configures and builds orbedit into build/ (extra CMake arguments are passed on).
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@"
cmake --build build
