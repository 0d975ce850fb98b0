#!/usr/bin/env bash
# Builds the fuzz targets (clang: libFuzzer + ASan + UBSan, see fuzz/CMakeLists.txt) in build-fuzz/ and runs
# each on its seed corpus; together they take the given number of seconds (default 60). New inputs they find
# are kept in build-fuzz/fuzz/NAME-corpus for the next run; a crash leaves its input there as NAME-crash-*.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
seconds="${1:-60}"
targets=(reader u2c-package u2c-table language-file skin-file scan-table)
share=$((seconds / ${#targets[@]}))
if ((share < 5)); then
    share=5
fi
cd "$root"
cmake -S . -B build-fuzz -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE= -DCMAKE_CXX_FLAGS="-O1 -g" \
    -DORBEDIT_SANITIZE=ON -DORBEDIT_FUZZ=ON -DORBEDIT_FUZZ_SECONDS="$share" -DORBEDIT_TESTS=OFF -DORBEDIT_BENCH=OFF \
    >/dev/null
cmake --build build-fuzz --target "${targets[@]/%/-fuzzer}"
ctest --test-dir build-fuzz -R '^fuzz\.' -j "$(nproc)" --output-on-failure
