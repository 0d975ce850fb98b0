#!/usr/bin/env bash
# Builds every fuzz target with clang (libFuzzer + ASan + UBSan) and runs each on a copy of its seed corpus, sharing
# the given number of seconds (default 60) between them.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
seconds="${1:-60}"
out="$root/build-fuzz"
mkdir -p "$out"
cd "$root"

# One line per target: name, seed corpus (under fuzz/), largest input, then its sources beside src/core and any
# extra flags.
targets=(
    "reader-fuzzer corpus 65536 fuzz/ReaderFuzzer.cpp"
    "u2c-package-fuzzer corpus-u2c-package 65536 fuzz/U2cPackageFuzzer.cpp src/update/*.cpp"
    "u2c-table-fuzzer corpus-u2c-table 65536 fuzz/U2cTableFuzzer.cpp src/update/*.cpp"
)

each=$((seconds / ${#targets[@]}))
if [ "$each" -lt 1 ]; then
    each=1
fi
for target in "${targets[@]}"; do
    read -r name corpus maxlen sources <<<"$target"
    echo "== $name (${each}s)"
    # shellcheck disable=SC2086 # the sources are a list of words and globs
    clang++ -std=c++20 -O1 -g -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined \
        -I "$root/src" -I "$root/fuzz" src/core/*.cpp $sources -lz -o "$out/$name"
    rm -rf "$out/$corpus"
    cp -r "fuzz/$corpus" "$out/$corpus"
    ASAN_OPTIONS=detect_leaks=1 "$out/$name" -max_total_time="$each" -max_len="$maxlen" -timeout=10 \
        -artifact_prefix="$out/$name-" \
        -rss_limit_mb=2048 -print_final_stats=1 "$out/$corpus" 2>&1 | tail -n 15
done
echo "fuzzing: no crash in ${seconds}s"
