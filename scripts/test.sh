#!/usr/bin/env bash
# Builds everything and runs every test: the normal build (warnings are errors),
# the same tests under AddressSanitizer and UndefinedBehaviorSanitizer (but those that run
# WebEngine, whose Chromium processes do not run under them), a clang build of
# everything with its tests, the layers without windows under ThreadSanitizer, and a short
# fuzz run of every file reader.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh

jobs=$(nproc)
fuzz_seconds=${QUADRILL_FUZZ_SECONDS:-30}

echo "== build (warnings are errors)"
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUADRILL_WERROR=ON >/dev/null
cmake --build build -j "$jobs"
echo "== tests"
ctest --test-dir build --output-on-failure -j "$jobs"

echo "== build with address and undefined-behaviour sanitizers"
cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DQUADRILL_WERROR=ON -DQUADRILL_BENCH=OFF \
  -DQUADRILL_GUI=ON -DQUADRILL_PAGE_TESTS=OFF -DCMAKE_CXX_FLAGS="-O1 -fsanitize=address,undefined -fno-sanitize-recover=undefined" \
  -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" >/dev/null
cmake --build build-asan -j "$jobs"
echo "== tests under sanitizers"
ASAN_OPTIONS=detect_leaks=1 LSAN_OPTIONS=suppressions="$PWD/tests/lsan.supp" UBSAN_OPTIONS=print_stacktrace=1 ctest --test-dir build-asan --output-on-failure -j "$jobs"

echo "== build with clang (warnings are errors)"
CC=clang CXX=clang++ cmake -S . -B build-clang -G Ninja -DCMAKE_BUILD_TYPE=Debug -DQUADRILL_WERROR=ON -DQUADRILL_BENCH=OFF \
  >/dev/null
cmake --build build-clang -j "$jobs"
ctest --test-dir build-clang --output-on-failure -j "$jobs"

echo "== build with the thread sanitizer (the standard-library layers and the document)"
cmake -S . -B build-tsan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DQUADRILL_WERROR=ON -DQUADRILL_BENCH=OFF \
  -DQUADRILL_GUI=OFF -DCMAKE_CXX_FLAGS="-O1 -fsanitize=thread" -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=thread" >/dev/null
cmake --build build-tsan -j "$jobs"
echo "== tests under the thread sanitizer"
TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1" ctest --test-dir build-tsan --output-on-failure -j "$jobs"

if [ -n "$(ls fuzz/fuzz_*.cpp 2>/dev/null)" ]; then
  echo "== fuzz targets (${fuzz_seconds} s each)"
  CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUADRILL_FUZZ=ON \
    -DQUADRILL_TESTS=OFF -DQUADRILL_BENCH=OFF -DQUADRILL_GUI=OFF -DQUADRILL_WERROR=ON >/dev/null
  targets=$(for src in fuzz/fuzz_*.cpp; do basename "$src" .cpp; done)
  # shellcheck disable=SC2086  # one word per target
  cmake --build build-fuzz -j "$jobs" --target $targets
  for src in fuzz/fuzz_*.cpp; do
    name=$(basename "$src" .cpp)
    corpus=build-fuzz/corpus/${name#fuzz_}
    mkdir -p "$corpus"
    [ -d "fuzz/corpus/${name#fuzz_}" ] && cp -n fuzz/corpus/"${name#fuzz_}"/* "$corpus"/ 2>/dev/null || true
    echo "-- $name"
    "build-fuzz/fuzz/$name" -max_total_time="$fuzz_seconds" -rss_limit_mb=1024 -timeout=10 -print_final_stats=0 \
      "$corpus" 2>"build-fuzz/$name.log" || { tail -50 "build-fuzz/$name.log"; echo "fuzz target $name failed"; exit 1; }
  done
fi
echo "== all tests passed"
