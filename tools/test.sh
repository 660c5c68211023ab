#!/usr/bin/env bash
# Installs what the build needs, then builds and runs every test three times: a normal build
# (g++), an AddressSanitizer + UndefinedBehaviorSanitizer build (clang), whose fuzz targets then
# run for a while each (FUZZ_SECONDS, default 30, all at once), and a 64-bit ARM cross-build whose
# tests run under qemu (SKIP_ARM64=1 leaves it out for quick local runs; CI runs it). Warnings are
# errors in every build. Exits non-zero on any failure.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/deps.sh
jobs=$(nproc)

cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DJIANGHU_WERROR=ON > /dev/null
cmake --build build -j "$jobs"
ctest --test-dir build -j "$jobs" --output-on-failure

# The sanitizer build also carries the fuzzers' coverage instrumentation, so one clang build
# serves both.
CC=clang-14 CXX=clang++-14 cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DJIANGHU_WERROR=ON \
  -DJIANGHU_SANITIZE=ON -DJIANGHU_FUZZ=ON -DJIANGHU_BENCH=OFF > /dev/null
cmake --build build-asan -j "$jobs"
UBSAN_OPTIONS=print_stacktrace=1 ctest --test-dir build-asan -j "$jobs" --output-on-failure

# Every parser of outside data under libFuzzer, each on one core while the ARM stage builds.
fuzzers=()
for t in $(cd fuzz && ls *.cpp | sed 's/\.cpp$//'); do
  mkdir -p "build-asan/corpus/$t"
  # The committed seeds (regression inputs) are read beside the working corpus, which alone
  # takes what the run finds.
  seeds=()
  [ -d "fuzz/corpus/$t" ] && seeds=("fuzz/corpus/$t")
  echo "fuzzing $t for ${FUZZ_SECONDS:-30} s"
  ASAN_OPTIONS=detect_leaks=0 "build-asan/$t" -max_total_time="${FUZZ_SECONDS:-30}" -max_len=4096 \
    -print_final_stats=0 "build-asan/corpus/$t" "${seeds[@]}" 2> "build-asan/$t.log" &
  fuzzers+=("$t:$!")
done

if [ "${SKIP_ARM64:-0}" != 1 ]; then
  # The engine, the game and their tests; the SDL host and the benchmarks stay on the build machine.
  cmake -S . -B build-arm64 -G Ninja -DCMAKE_TOOLCHAIN_FILE=tools/aarch64-linux-gnu.cmake \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo -DJIANGHU_WERROR=ON -DJIANGHU_SDL=OFF -DJIANGHU_BENCH=OFF > /dev/null
  cmake --build build-arm64 -j "$jobs"
  ctest --test-dir build-arm64 -j "$jobs" --output-on-failure
  echo "arm64: every test passed under qemu"
fi

failed=0
for entry in "${fuzzers[@]}"; do
  t=${entry%%:*}
  if ! wait "${entry##*:}"; then
    tail -50 "build-asan/$t.log"
    failed=1
  fi
done
[ "$failed" -eq 0 ] || { echo "fuzzing: a target failed"; exit 1; }
echo "fuzzing: no crash"
