#!/usr/bin/env bash
# Builds and plays the game: in a window when a display exists, otherwise a headless run.
# "./run.sh publisher ..." builds and runs the publisher account server instead (see README).
set -euo pipefail
cd "$(dirname "$0")"
tools/deps.sh
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
if [ "${1:-}" = publisher ]; then
  shift
  cmake --build build/release -j "$(nproc)" --target quorvia-publisher
  exec build/release/apps/publisher/quorvia-publisher "$@"
fi
cmake --build build/release -j "$(nproc)" --target quorvia
exec build/release/apps/quorvia/quorvia "$@"
