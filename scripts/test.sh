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

# The build runs from fixed paths, whatever folder this clone sits in: the sources through a symbolic link, the
# build in a folder of its own (linked as build-ci here). Compiler commands, precompiled headers and their
# dependency lists then read the same in every clone, so ccache serves a fresh clone the objects and precompiled
# headers of the last run. The folder is one other users may enter (a test runs the CLI as another user when
# root runs the tests); ORBEDIT_CI_DIR moves it. One run at a time holds it.
ci="${ORBEDIT_CI_DIR:-/var/tmp/orbedit-ci-$(id -u)}"
mkdir -p -m 755 "$ci"
if [ -L "$ci" ] || [ ! -O "$ci" ]; then
    echo "$ci is not a folder of this user; set ORBEDIT_CI_DIR" >&2
    exit 1
fi
exec 9>"$ci/lock"
flock 9
ln -sfn "$root" "$ci/src"
# ctest starts the longest tests first when it knows their times from the last run.
costs=Testing/Temporary/CTestCostData.txt
if [ -f "$ci/build/$costs" ]; then
    cp "$ci/build/$costs" "$ci/test-costs.txt"
fi
rm -rf "$ci/build"
mkdir -p "$ci/build/$(dirname $costs)"
if [ -f "$ci/test-costs.txt" ]; then
    cp "$ci/test-costs.txt" "$ci/build/$costs"
fi
if [ -d "$root/build-ci" ] && [ ! -L "$root/build-ci" ]; then
    rm -rf "$root/build-ci" # a build folder of an earlier version of this script
fi
ln -sfn "$ci/build" "$root/build-ci"
export CCACHE_BASEDIR="$ci" CCACHE_NOHASHDIR=1
export CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime
# The first finding fails its test, with a stack.
export ASAN_OPTIONS=detect_leaks=1:strict_string_checks=1:check_initialization_order=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
fuzz_targets=6

echo "== build (clang, ASan + UBSan, warnings as errors)"
cmake -S "$ci/src" -B "$ci/build" -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_CXX_COMPILER_LAUNCHER=ccache \
    -DCMAKE_BUILD_TYPE= -DCMAKE_CXX_FLAGS="-O1 -gline-tables-only" \
    -DCMAKE_EXE_LINKER_FLAGS=-fuse-ld=lld \
    -DORBEDIT_WERROR=ON -DORBEDIT_SANITIZE=ON -DORBEDIT_FUZZ=ON -DORBEDIT_BENCH=OFF \
    -DORBEDIT_PCH=ON -DORBEDIT_QUICK_BUILD=ON -DORBEDIT_TEST_SHARDS=3 \
    -DORBEDIT_FUZZ_SECONDS=$((${FUZZ_SECONDS:-60} / fuzz_targets))
# A precompiled header records the time of the header it was made from: a fixed time makes it the same file in
# every run (and -fno-pch-timestamp leaves out its own).
find "$ci/build" -name 'cmake_pch.hxx' -o -name 'cmake_pch.hxx.cxx' | xargs -r touch -d @0
cmake --build "$ci/build" -j "$jobs"

echo "== tests, fuzzing, installed tree and package"
QT_QPA_PLATFORM=offscreen ctest --test-dir "$ci/build" --output-on-failure -j "$jobs" --timeout 600
