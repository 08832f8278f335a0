#!/usr/bin/env bash
# Builds and plays the game: in a window when a display exists, otherwise a headless run.
# "./run.sh publisher ..." builds and runs the publisher account server instead (see README);
# "./run.sh web ..." builds the page for phones and serves it.
set -euo pipefail
cd "$(dirname "$0")"
# ./run.sh web [--port N]: the page for phones, built and served (README: "The game on a phone").
if [ "${1:-}" = web ]; then shift; exec tools/web.sh serve "$@"; fi
tools/deps.sh
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
if [ "${1:-}" = publisher ]; then
  shift
  cmake --build build/release -j "$(nproc)" --target quorvia-publisher
  exec build/release/apps/publisher/quorvia-publisher "$@"
fi
cmake --build build/release -j "$(nproc)" --target quorvia
exec build/release/apps/quorvia/quorvia "$@"
