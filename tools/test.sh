#!/usr/bin/env bash
# Installs what the build needs, then builds and runs every test twice: a normal build and an
# AddressSanitizer + UndefinedBehaviorSanitizer build (clang), whose fuzz targets then run for a
# while each. Exits non-zero on any failure.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/deps.sh
jobs=$(nproc)

cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo > /dev/null
cmake --build build -j "$jobs"
ctest --test-dir build -j "$jobs" --output-on-failure

# The sanitizer build also carries the fuzzers' coverage instrumentation, so one clang build
# serves both.
CC=clang-14 CXX=clang++-14 cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug \
  -DJIANGHU_SANITIZE=ON -DJIANGHU_FUZZ=ON -DJIANGHU_BENCH=OFF > /dev/null
cmake --build build-asan -j "$jobs"
UBSAN_OPTIONS=print_stacktrace=1 ctest --test-dir build-asan -j "$jobs" --output-on-failure

# Every parser of outside data under libFuzzer for a while (FUZZ_SECONDS each, default 30).
for t in $(cd fuzz && ls *.cpp | sed 's/\.cpp$//'); do
  mkdir -p "build-asan/corpus/$t"
  echo "fuzzing $t for ${FUZZ_SECONDS:-30} s"
  ASAN_OPTIONS=detect_leaks=0 "build-asan/$t" -max_total_time="${FUZZ_SECONDS:-30}" -max_len=4096 \
    -print_final_stats=0 "build-asan/corpus/$t" 2> "build-asan/$t.log" || { tail -50 "build-asan/$t.log"; exit 1; }
done
echo "fuzzing: no crash"
