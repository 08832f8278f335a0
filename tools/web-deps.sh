#!/usr/bin/env bash
# Builds the libraries of the web build (SDL2, Bullet, Dear ImGui with its SDL2 and OpenGL3 backends,
# SDL2_mixer, OpenSSL's libcrypto, libcurl's URL parser, Recast/Detour) with Emscripten, from Debian's
# source packages, into build/web-deps/prefix. Each library is built once: a stamp file marks it done, so a
# second run only checks. Emscripten's own ports download from the internet and are never used.
#
#   tools/web-deps.sh            install the tools, fetch and build what is missing
#   QV_WEB_DEPS=DIR tools/...    another cache folder
set -euo pipefail
ROOT=$(cd "$(dirname "$0")/.." && pwd)
DEPS=${QV_WEB_DEPS:-$ROOT/build/web-deps}
SRC=$DEPS/src
PREFIX=$DEPS/prefix
JOBS=${QV_JOBS:-2}  # per library; four build at once
mkdir -p "$SRC" "$PREFIX" "$DEPS/build" "$DEPS/logs"

SUDO=""
[ "$(id -u)" -eq 0 ] || SUDO="sudo"

# apt is shared with other work on this machine: wait while someone holds the lock.
wait_for_apt() {
  while fuser /var/lib/dpkg/lock-frontend >/dev/null 2>&1 || fuser /var/lib/dpkg/lock >/dev/null 2>&1; do
    sleep 3
  done
}

install_tools() {
  local missing=()
  for p in emscripten chromium dpkg-dev python3 binaryen python3-fonttools python3-brotli; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return
  echo "Installing: ${missing[*]}"
  wait_for_apt
  $SUDO apt-get update -q
  wait_for_apt
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -q --no-install-recommends "${missing[@]}"
}

# A deb-src entry for the machine's own Debian mirror, in an apt configuration of our own under the cache
# folder: the system's sources and package lists stay as they are.
APT_DIR=$DEPS/apt
apt_private() {
  apt-get -o Dir::Etc::SourceList="$APT_DIR/sources.list" -o Dir::Etc::SourceParts=/dev/null \
    -o Dir::State::Lists="$APT_DIR/lists" -o Dir::Cache="$APT_DIR/cache" "$@"
}
debian_mirror() {
  local uri
  uri=$(grep -hs '^URIs:' /etc/apt/sources.list.d/*.sources | awk '{print $2}' | grep -v security | head -n1 || true)
  [ -n "$uri" ] || uri=$(grep -hs '^deb ' /etc/apt/sources.list | awk '{print $2}' | grep -v security | head -n1 || true)
  echo "${uri:-http://deb.debian.org/debian}"
}
# A download that fails is tried again a few times (a mirror that hiccups); then the build stops,
# naming what it could not get: every library is needed, there is no other game to build without one.
TRIES=${QV_WEB_DEPS_TRIES:-3}
with_retries() {
  local what=$1 log=$2; shift 2
  local try
  for try in $(seq 1 "$TRIES"); do
    "$@" >"$log" 2>&1 && return 0
    if [ "$try" -lt "$TRIES" ]; then
      echo "web-deps: $what failed (try $try of $TRIES), trying again" >&2
      sleep $((try * 5))
    fi
  done
  echo "web-deps: FAILED: $what, $TRIES tries; the end of $log:" >&2
  tail -n 15 "$log" >&2
  return 1
}
in_dir() { (cd "$1" && shift && "$@"); }
setup_sources() {
  [ -f "$APT_DIR/lists/.updated" ] && return
  mkdir -p "$APT_DIR/lists/partial" "$APT_DIR/cache/archives/partial"
  local suite
  suite=$(. /etc/os-release && echo "$VERSION_CODENAME")
  echo "deb-src [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] $(debian_mirror) $suite main" \
    >"$APT_DIR/sources.list"
  with_retries "reading the Debian mirror's list of source packages" "$APT_DIR/update.log" apt_private update -q
  touch "$APT_DIR/lists/.updated"
}

# Fetches and unpacks a source package (Debian's patches applied) and prints the unpacked folder; fails,
# naming the package, when the mirror does not give it.
fetch_source() {
  local pkg=$1 dir=$SRC/$1
  if [ ! -f "$dir/.unpacked" ]; then
    rm -rf "$dir" && mkdir -p "$dir"
    with_retries "downloading the Debian source package $pkg" "$dir/fetch.log" \
      in_dir "$dir" apt_private source --download-only -q "$pkg" || return 1
    (cd "$dir" && dpkg-source --no-check -x ./*.dsc tree >/dev/null)
    touch "$dir/.unpacked"
  fi
  echo "$dir/tree"
}

build_sdl2() {
  local tree; tree=$(fetch_source libsdl2)
  emcmake cmake -S "$tree" -B "$DEPS/build/sdl2" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$PREFIX" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF \
    -DSDL_PTHREADS=OFF -DSDL_THREADS=OFF
  cmake --build "$DEPS/build/sdl2" -j "$JOBS"
  cmake --install "$DEPS/build/sdl2"
}

# SDL2_mixer's channels only: the game synthesises its sounds, so no decoder is built.
build_sdl2_mixer() {
  local tree; tree=$(fetch_source libsdl2-mixer)
  emcmake cmake -S "$tree" -B "$DEPS/build/sdl2_mixer" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$PREFIX" -DCMAKE_PREFIX_PATH="$PREFIX" -DCMAKE_FIND_ROOT_PATH="$PREFIX" \
    -DSDL2_DIR="$PREFIX/lib/cmake/SDL2" -DBUILD_SHARED_LIBS=OFF -DSDL2MIXER_VENDORED=OFF \
    -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_CMD=OFF -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF \
    -DSDL2MIXER_MP3=OFF -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_VORBIS=OFF \
    -DSDL2MIXER_WAVE=OFF
  cmake --build "$DEPS/build/sdl2_mixer" -j "$JOBS"
  cmake --install "$DEPS/build/sdl2_mixer"
}

build_bullet() {
  local tree; tree=$(fetch_source bullet)
  emcmake cmake -S "$tree" -B "$DEPS/build/bullet" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$PREFIX" -DBUILD_SHARED_LIBS=OFF -DBUILD_DEMOS=OFF -DBUILD_BULLET2_DEMOS=OFF \
    -DBUILD_CPU_DEMOS=OFF -DBUILD_OPENGL3_DEMOS=OFF -DBUILD_EXTRAS=OFF -DBUILD_UNIT_TESTS=OFF \
    -DBUILD_PYBULLET=OFF -DUSE_GRAPHICAL_BENCHMARK=OFF -DINSTALL_LIBS=ON -DBUILD_BULLET3=OFF
  cmake --build "$DEPS/build/bullet" -j "$JOBS" --target BulletCollision BulletDynamics LinearMath
  mkdir -p "$PREFIX/lib" "$PREFIX/include/bullet"
  cp "$DEPS"/build/bullet/src/BulletCollision/libBulletCollision.a "$DEPS"/build/bullet/src/BulletDynamics/libBulletDynamics.a \
    "$DEPS"/build/bullet/src/LinearMath/libLinearMath.a "$PREFIX/lib/"
  (cd "$tree/src" && find . -name '*.h' -print0 | tar cf - --null -T -) | tar xf - -C "$PREFIX/include/bullet"
}

build_imgui() {
  local tree; tree=$(fetch_source imgui)
  emcmake cmake -S "$ROOT/tools/web/imgui" -B "$DEPS/build/imgui" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$PREFIX" -DIMGUI_SOURCE="$tree" -DSDL2_PREFIX="$PREFIX"
  cmake --build "$DEPS/build/imgui" -j "$JOBS"
  cmake --install "$DEPS/build/imgui"
}

# libcrypto only (digests and the random source the game signs and names things with).
build_openssl() {
  local tree; tree=$(fetch_source openssl)
  local b=$DEPS/build/openssl
  rm -rf "$b" && cp -a "$tree" "$b"
  (cd "$b" && emconfigure ./Configure linux-generic32 no-asm no-threads no-shared no-dso no-engine \
      no-async no-sock no-afalgeng no-ui-console no-tests -static --prefix="$PREFIX" &&
    sed -i 's|^CROSS_COMPILE=.*|CROSS_COMPILE=|' Makefile &&
    emmake make -j "$JOBS" build_generated && emmake make -j "$JOBS" libcrypto.a)
  mkdir -p "$PREFIX/lib" "$PREFIX/include"
  cp "$b/libcrypto.a" "$PREFIX/lib/"
  cp -r "$b/include/openssl" "$PREFIX/include/"
}

# libcurl for its URL parser only (the engine's address checks and normalisation are curl's on both
# platforms); the web's requests are the browser's fetch.
build_curl() {
  local tree; tree=$(fetch_source curl)
  emcmake cmake -S "$tree" -B "$DEPS/build/curl" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$PREFIX" -DBUILD_SHARED_LIBS=OFF -DBUILD_CURL_EXE=OFF -DBUILD_TESTING=OFF \
    -DHTTP_ONLY=ON -DCURL_ENABLE_SSL=OFF -DCURL_USE_OPENSSL=OFF -DCURL_ZLIB=OFF -DCURL_BROTLI=OFF \
    -DCURL_USE_LIBSSH2=OFF -DCURL_USE_LIBPSL=OFF -DUSE_LIBIDN2=OFF -DUSE_NGHTTP2=OFF \
    -DENABLE_THREADED_RESOLVER=OFF -DENABLE_UNIX_SOCKETS=OFF -DCURL_DISABLE_COOKIES=ON
  cmake --build "$DEPS/build/curl" -j "$JOBS" --target libcurl
  cmake --install "$DEPS/build/curl"
}

build_recast() {
  local tree; tree=$(fetch_source recastnavigation)
  emcmake cmake -S "$tree" -B "$DEPS/build/recast" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$PREFIX" -DBUILD_SHARED_LIBS=OFF -DRECASTNAVIGATION_DEMO=OFF \
    -DRECASTNAVIGATION_TESTS=OFF -DRECASTNAVIGATION_EXAMPLES=OFF
  cmake --build "$DEPS/build/recast" -j "$JOBS"
  cmake --install "$DEPS/build/recast"
}

step() {
  local name=$1
  [ -f "$PREFIX/.$name.done" ] && return
  echo "web-deps: building $name for the web"
  local t0=$SECONDS
  local log=$DEPS/logs/$name.log rc
  # A subshell of its own, so that its first failing command ends it (set -e holds there).
  set +e
  (set -e; "build_$name") >"$log" 2>&1
  rc=$?
  set -e
  if [ $rc -ne 0 ]; then
    echo "web-deps: $name failed; the end of $log:" >&2
    tail -n 30 "$log" >&2
    return 1
  fi
  touch "$PREFIX/.$name.done"
  echo "web-deps: $name done in $((SECONDS - t0)) s"
}

install_tools
setup_sources
# The sources first (one apt at a time), then the libraries side by side: their configure steps are long
# chains of one-at-a-time checks. ImGui and SDL2_mixer need SDL2.
declare -A SOURCE=([sdl2]=libsdl2 [sdl2_mixer]=libsdl2-mixer [bullet]=bullet [imgui]=imgui [openssl]=openssl
                   [curl]=curl [recast]=recastnavigation)
for lib in "${!SOURCE[@]}"; do [ -f "$PREFIX/.$lib.done" ] || fetch_source "${SOURCE[$lib]}" >/dev/null; done
pids=()
for lib in sdl2 bullet openssl curl recast; do step "$lib" & pids+=($!); done
failed=0
for pid in "${pids[@]}"; do wait "$pid" || failed=1; done
[ $failed -eq 0 ] || exit 1
step imgui
step sdl2_mixer
