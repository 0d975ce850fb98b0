#!/usr/bin/env bash
# Builds every fuzz target below with clang (libFuzzer + ASan + UBSan) and runs each on a copy of its seed corpus;
# together they take the given number of seconds (default 60).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
seconds="${1:-60}"
out="$root/build-fuzz"
mkdir -p "$out"
qtcore="-fPIC $(pkg-config --cflags --libs Qt6Core)"

# One line per target: name | sources (relative to the repository) | extra compiler and linker flags | seed corpus
targets=(
    "reader|src/core/*.cpp fuzz/ReaderFuzzer.cpp|-lz|fuzz/corpus"
    "u2c-package|src/core/*.cpp src/views/*.cpp src/update/*.cpp fuzz/U2cPackageFuzzer.cpp|-lz -I fuzz|fuzz/corpus-u2c-package"
    "u2c-table|src/core/*.cpp src/views/*.cpp src/update/*.cpp fuzz/U2cTableFuzzer.cpp|-lz -I fuzz|fuzz/corpus-u2c-table"
    "language-file|src/gui/LanguageFileReader.cpp fuzz/LanguageFileFuzzer.cpp|$qtcore|fuzz/corpus-language"
    "skin-file|src/gui/SkinFileReader.cpp fuzz/SkinFileFuzzer.cpp|$qtcore|fuzz/corpus-skin"
    "scan-table|src/core/*.cpp src/favourites/*.cpp src/edit/*.cpp fuzz/ScanTableFuzzer.cpp|-lz|fuzz/corpus-scan-table"
)

share=$((seconds / ${#targets[@]}))
if ((share < 5)); then
    share=5
fi
cd "$root"
for target in "${targets[@]}"; do
    IFS='|' read -r name sources flags corpus <<<"$target"
    # Word splitting of the sources (with their globs) and of the flags is wanted here.
    # shellcheck disable=SC2086
    clang++ -std=c++20 -O1 -g -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined -I src \
        $sources $flags -o "$out/$name-fuzzer"
    rm -rf "$out/$name-corpus"
    cp -r "$corpus" "$out/$name-corpus"
    ASAN_OPTIONS=detect_leaks=1 "$out/$name-fuzzer" -max_total_time="$share" -max_len=65536 -timeout=10 \
        -artifact_prefix="$out/$name-" -rss_limit_mb=2048 -print_final_stats=1 "$out/$name-corpus" 2>&1 | tail -n 15
    echo "fuzzing $name: no crash in ${share}s"
done
