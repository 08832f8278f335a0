#!/usr/bin/env bash
# Installs the Debian packages the build needs, once; does nothing when they are all present.
set -euo pipefail
PACKAGES=(g++ cmake ninja-build pkg-config libsdl2-dev libepoxy-dev libglm-dev libimgui-dev libstb-dev
  libbullet-dev librecast-dev libcpp-httplib-dev libcurl4-openssl-dev libssl-dev openssl
  nlohmann-json3-dev libspdlog-dev libfmt-dev libcli11-dev libtweeny-dev libsqlite3-dev libpq-dev postgresql wrk
  libboost-dev haproxy
  libsdl2-mixer-dev libtinygltf-dev python3 libgtest-dev libgmock-dev libbenchmark-dev clang libclang-rt-14-dev lld libgl1-mesa-dri xvfb
  xauth fonts-wqy-microhei)
missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -eq 0 ]; then exit 0; fi
echo "Installing: ${missing[*]}"
SUDO=""
[ "$(id -u)" -eq 0 ] || SUDO="sudo"
$SUDO apt-get update -q
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -q --no-install-recommends "${missing[@]}"
