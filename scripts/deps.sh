#!/usr/bin/env bash
# Installs the Debian 12 packages the build needs, only those missing (through sudo when not root).
set -euo pipefail
packages=(
  build-essential cmake ninja-build pkg-config clang-format clang-14 libclang-rt-14-dev
  libsdl2-dev libasound2-dev libgles-dev libegl-dev libgl-dev libegl-mesa0 libgl1-mesa-dri
  libglm-dev libstb-dev fonts-dejavu-core
  libbullet-dev librecast-dev
  nlohmann-json3-dev libcli11-dev libspdlog-dev libfmt-dev
  libgtest-dev libgmock-dev libbenchmark-dev libboost-dev
  libx11-dev libxtst-dev xvfb xauth openbox
  sox zlib1g-dev libcgif-dev libgif-dev gifsicle
  python3-yaml chromium-headless-shell
)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
echo "installing: ${missing[*]}"
sudo_cmd=()
[ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
"${sudo_cmd[@]}" apt-get update -qq
DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
