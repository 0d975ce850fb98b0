#!/usr/bin/env bash
# Builds the reader fuzzer with clang (libFuzzer + ASan + UBSan) and runs it for the given number of seconds
# (default 60) on a copy of the seed corpus.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
seconds="${1:-60}"
out="$root/build-fuzz"
mkdir -p "$out"
clang++ -std=c++20 -O1 -g -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined \
    -I "$root/src" "$root"/src/core/*.cpp "$root/fuzz/ReaderFuzzer.cpp" -lz -o "$out/reader-fuzzer"
rm -rf "$out/corpus"
cp -r "$root/fuzz/corpus" "$out/corpus"
ASAN_OPTIONS=detect_leaks=1 "$out/reader-fuzzer" -max_total_time="$seconds" -max_len=65536 -timeout=10 \
    -rss_limit_mb=2048 -print_final_stats=1 "$out/corpus" 2>&1 | tail -n 15
echo "fuzzing: no crash in ${seconds}s"
