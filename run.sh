#!/usr/bin/env bash
# Builds and plays the game: in a window when a display exists, otherwise a headless run.
set -euo pipefail
cd "$(dirname "$0")"
tools/deps.sh
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build/release -j "$(nproc)" --target quorvia
exec build/release/apps/quorvia/quorvia "$@"
