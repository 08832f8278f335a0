#!/usr/bin/env bash
# Runs every test: a Release build (GCC), and an AddressSanitizer + UndefinedBehaviorSanitizer build (clang)
# that also holds the libFuzzer targets and runs each for a few seconds.
# `./test.sh web` runs the web build's test instead.
set -euo pipefail
cd "$(dirname "$0")"
# ./test.sh web: the web build and its test in headless Chromium (too long for every run on two cores).
if [ "${1:-}" = web ]; then
  tools/web.sh build
  exec python3 tests/web/web_test.py --bench "${QV_WEB_BENCH_SECONDS:-10}"
fi
tools/deps.sh
JOBS=$(nproc)
run_suite() {
  local dir=$1; shift
  cmake -S . -B "$dir" -G Ninja -DQV_WERROR=ON "$@" >/dev/null
  cmake --build "$dir" -j "$JOBS"
  ctest --test-dir "$dir" -j "$JOBS" --output-on-failure --timeout 300
}
echo "== Release build (GCC)"
run_suite build/release -DCMAKE_BUILD_TYPE=Release
echo "== AddressSanitizer + UndefinedBehaviorSanitizer build (clang), with the fuzz targets and a short run of each"
# The fuzz targets need clang, and sharing this build's objects saves compiling everything a third time. A
# sanitizer folder made by another compiler is started afresh.
if [ -f build/sanitize/CMakeCache.txt ] && ! grep -q '^CMAKE_CXX_COMPILER:.*clang' build/sanitize/CMakeCache.txt; then
  rm -rf build/sanitize
fi
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
  run_suite build/sanitize -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_COMPILER=clang++ -DQV_SANITIZE=ON -DQV_BUILD_FUZZ=ON \
  -DQV_BUILD_BENCH=OFF
