#!/usr/bin/env bash
# Installs what the build needs, then builds and runs every test twice: a normal build and an
# AddressSanitizer + UndefinedBehaviorSanitizer build (clang). Exits non-zero on any failure.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/deps.sh
jobs=$(nproc)

cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo > /dev/null
cmake --build build -j "$jobs"
ctest --test-dir build -j "$jobs" --output-on-failure

CC=clang-14 CXX=clang++-14 cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug \
  -DJIANGHU_SANITIZE=ON -DJIANGHU_BENCH=OFF > /dev/null
cmake --build build-asan -j "$jobs"
UBSAN_OPTIONS=print_stacktrace=1 ctest --test-dir build-asan -j "$jobs" --output-on-failure

# Every parser of outside data under libFuzzer for a while (FUZZ_SECONDS each, default 30).
CC=clang-14 CXX=clang++-14 cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DJIANGHU_FUZZ=ON -DJIANGHU_SDL=OFF -DJIANGHU_BENCH=OFF > /dev/null
targets=$(cd fuzz && ls *.cpp | sed 's/\.cpp$//')
cmake --build build-fuzz -j "$jobs" --target $targets
mkdir -p build-fuzz/corpus
for t in $targets; do
  mkdir -p "build-fuzz/corpus/$t"
  echo "fuzzing $t for ${FUZZ_SECONDS:-30} s"
  ASAN_OPTIONS=detect_leaks=0 "build-fuzz/$t" -max_total_time="${FUZZ_SECONDS:-30}" -max_len=4096 \
    -print_final_stats=0 "build-fuzz/corpus/$t" 2> "build-fuzz/$t.log" || { tail -50 "build-fuzz/$t.log"; exit 1; }
done
echo "fuzzing: no crash"
