#!/usr/bin/env bash
# Installs the Debian 12 packages the game builds and tests with, and (unless SKIP_ARM64=1) the
# 64-bit ARM cross toolchain, the :arm64 dev packages of the libraries and qemu to run the tests.
# The arm64 set builds the engine, the game and their tests, not the SDL host: libsdl2-mixer-dev:arm64
# would need libjack-dev:arm64 named as well, and some 190 packages more.
set -euo pipefail
packages=(
  cmake ninja-build g++ pkg-config
  libgtest-dev libgmock-dev libbenchmark-dev
  libsdl2-dev libsdl2-image-dev libsdl2-mixer-dev
  libfreetype-dev fonts-wqy-microhei
  nlohmann-json3-dev libpcre2-dev libfmt-dev libutfcpp-dev
  clang-14 libclang-rt-14-dev
)
if [ "${SKIP_ARM64:-0}" != 1 ]; then
  packages+=(
    g++-aarch64-linux-gnu qemu-user-static
    libgtest-dev:arm64 libgmock-dev:arm64 libpcre2-dev:arm64 libfmt-dev:arm64 libutfcpp-dev:arm64
  )
fi
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
if [ "${SKIP_ARM64:-0}" != 1 ] && ! dpkg --print-foreign-architectures | grep -qx arm64; then
  $sudo dpkg --add-architecture arm64
fi
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
