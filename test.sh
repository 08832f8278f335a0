#!/usr/bin/env bash
# Runs every test: a Release build and an AddressSanitizer + UndefinedBehaviorSanitizer build.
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
echo "== Release build"
run_suite build/release -DCMAKE_BUILD_TYPE=Release
echo "== AddressSanitizer + UndefinedBehaviorSanitizer build"
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
  run_suite build/sanitize -DCMAKE_BUILD_TYPE=Debug -DQV_SANITIZE=ON -DQV_BUILD_BENCH=OFF
echo "== Fuzz targets (clang, libFuzzer), a short run each"
cmake -S . -B build/fuzz -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_COMPILER=clang++ -DQV_BUILD_FUZZ=ON \
  -DQV_BUILD_TESTS=OFF -DQV_BUILD_BENCH=OFF >/dev/null
cmake --build build/fuzz -j "$JOBS" --target fuzz_save_reader fuzz_input_script fuzz_json_record fuzz_reply_envelope \
  fuzz_picture_decoder fuzz_scene_reader fuzz_taptap_accounts fuzz_taptap_settings fuzz_publisher_request \
  fuzz_content_document
ctest --test-dir build/fuzz -j "$JOBS" --output-on-failure
