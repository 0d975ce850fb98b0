#!/usr/bin/env bash
# Installs what is needed, builds everything once and runs every test in that build (the command CI runs).
#
# The one build serves all: clang with AddressSanitizer + UndefinedBehaviorSanitizer on every object (the logic
# layers, the editor, the CLI and their tests) and warnings as errors; libFuzzer's coverage on the same objects,
# so that the fuzz targets link the libraries the tests use. For speed: line tables only as debug information,
# precompiled headers, and the Qt side and the tests unoptimised (the logic layers at -O1). ctest then runs the
# unit and widget tests, the CLI end to end, each fuzz target for a share of FUZZ_SECONDS (60 in all by
# default), the installed tree and the Debian package (lintian included). Benchmarks are not built. ccache keeps
# the objects for the next run, from any clone.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"
jobs="$(nproc)"
bash scripts/install-deps.sh

# Paths below the clone are hashed relative to it and the working folder not at all, so a run from another
# clone finds the objects of this one; precompiled headers are cached too.
export CCACHE_BASEDIR="$root" CCACHE_NOHASHDIR=1
export CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime
# The first finding fails its test, with a stack.
export ASAN_OPTIONS=detect_leaks=1:strict_string_checks=1:check_initialization_order=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
fuzz_targets=6

echo "== build (clang, ASan + UBSan, warnings as errors)"
cmake -S . -B build-ci -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_CXX_COMPILER_LAUNCHER=ccache \
    -DCMAKE_BUILD_TYPE= -DCMAKE_CXX_FLAGS="-O1 -gline-tables-only" \
    -DCMAKE_EXE_LINKER_FLAGS=-fuse-ld=lld \
    -DORBEDIT_WERROR=ON -DORBEDIT_SANITIZE=ON -DORBEDIT_FUZZ=ON -DORBEDIT_BENCH=OFF \
    -DORBEDIT_PCH=ON -DORBEDIT_QUICK_BUILD=ON \
    -DORBEDIT_FUZZ_SECONDS=$((${FUZZ_SECONDS:-60} / fuzz_targets))
cmake --build build-ci -j "$jobs"

echo "== tests, fuzzing, installed tree and package"
QT_QPA_PLATFORM=offscreen ctest --test-dir build-ci --output-on-failure -j "$jobs" --timeout 600
