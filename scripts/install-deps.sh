#!/usr/bin/env bash
# Installs the Debian packages the game needs to build, run and test; skips those already there.
# Usage: scripts/install-deps.sh [--test]   (--test adds what the test suites and benchmarks need)
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config
  libsdl2-dev libsdl2-mixer-dev libsdl2-ttf-dev libepoxy-dev libglm-dev
  libbullet-dev librecast-dev libsqlite3-dev nlohmann-json3-dev libcli11-dev libstb-dev libtinygltf-dev
  libegl-dev libegl-mesa0 libgl1-mesa-dri
  fonts-dejavu-core
)
if [[ "${1:-}" == "--test" ]]; then
  packages+=(libgtest-dev libgmock-dev googletest libbenchmark-dev xvfb xauth glslang-tools desktop-file-utils
             clang-14 libclang-rt-14-dev)
fi

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
if [[ ${#missing[@]} -eq 0 ]]; then
  exit 0
fi

sudo_cmd=()
if [[ $(id -u) -ne 0 ]]; then sudo_cmd=(sudo); fi
echo "Installing: ${missing[*]}"
"${sudo_cmd[@]}" apt-get update -qq
DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
