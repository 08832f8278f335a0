#!/usr/bin/env bash
# The game as a web page (WebAssembly, WebGL 2, touch):
#   tools/web.sh build                 builds the libraries once (tools/web-deps.sh), then the page into
#                                      build/web/apps/quorvia/page
#   tools/web.sh serve [--port N] [--host ADDR]
#                                      builds, then serves the page (default: every address, port 8080)
set -euo pipefail
ROOT=$(cd "$(dirname "$0")/.." && pwd)
cd "$ROOT"
JOBS=${QV_JOBS:-$(nproc)}
build() {
  tools/deps.sh  # cmake, ninja and the rest of the desktop's tools
  tools/web-deps.sh
  emcmake cmake -S . -B build/web -G Ninja -DCMAKE_BUILD_TYPE=Release -DQV_WERROR=ON \
    -DQV_WEB_PREFIX="${QV_WEB_DEPS:-$ROOT/build/web-deps}/prefix" >/dev/null
  cmake --build build/web -j "$JOBS" --target quorvia_page
}
case "${1:-build}" in
  build) build ;;
  serve) shift; build; exec python3 tools/web-serve.py --dir build/web/apps/quorvia/page "$@" ;;
  *) echo "usage: tools/web.sh build | serve [--port N] [--host ADDR]" >&2; exit 2 ;;
esac
