#!/usr/bin/env bash
# Installs what is needed, builds everything with warnings as errors, runs all tests, runs the Qt-free layers'
# tests again under AddressSanitizer + UndefinedBehaviorSanitizer, and fuzzes the channel-file reader for a minute.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"
jobs="$(nproc)"
bash scripts/install-deps.sh

echo "== build (warnings as errors)"
cmake -S . -B build-ci -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DORBEDIT_WERROR=ON
cmake --build build-ci -j "$jobs"
echo "== tests"
QT_QPA_PLATFORM=offscreen ctest --test-dir build-ci --output-on-failure -j "$jobs" --timeout 300

echo "== logic layers under ASan + UBSan"
cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DORBEDIT_WERROR=ON -DORBEDIT_SANITIZE=ON \
    -DORBEDIT_LOGIC_ONLY=ON -DORBEDIT_BENCH=OFF
cmake --build build-asan -j "$jobs"
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
    ctest --test-dir build-asan --output-on-failure -j "$jobs" --timeout 600

echo "== fuzzing the channel-file reader"
bash fuzz/run.sh "${FUZZ_SECONDS:-60}"
