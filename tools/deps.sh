#!/usr/bin/env bash
# Installs the Debian 12 packages the game builds and tests with, and (unless SKIP_ARM64=1) the
# 64-bit ARM cross toolchain, the :arm64 dev packages of the libraries and qemu to run the tests.
# The arm64 set builds the engine, the game and their tests, not the SDL host: the arm64 SDL dev
# packages pull libjack-dev:arm64 and friends, which leave the native libsdl2-mixer-dev
# uninstallable ("held broken packages"). So every package is asked for with its architecture,
# the native set is installed first and on its own, and the arm64 set only when apt shows that it
# removes nothing.
set -euo pipefail
native=$(dpkg --print-architecture)
native_set=(
  cmake ninja-build g++ pkg-config
  libgtest-dev libgmock-dev libbenchmark-dev
  libsdl2-dev libsdl2-image-dev libsdl2-mixer-dev
  libfreetype-dev fonts-wqy-microhei
  nlohmann-json3-dev libpcre2-dev libfmt-dev libutfcpp-dev
  clang-14 libclang-rt-14-dev
)
# Tools that run on the build machine, then the libraries the cross-build links.
cross_tools=(g++-aarch64-linux-gnu qemu-user-static)
arm64_set=(libgtest-dev libgmock-dev libpcre2-dev libfmt-dev libutfcpp-dev)

# True when package $1 is installed for architecture $2 (or for all, the way fonts and header-only
# libraries are). A bare `dpkg-query -W name` also answers yes for another architecture's copy.
installed() {
  dpkg-query -W -f='${Architecture} ${db:Status-Abbrev}\n' "$1" 2>/dev/null |
    grep -E "^($2|all) ii" > /dev/null # reads to the end: -q would let pipefail see a SIGPIPE
}

# Prints "name:arch" for each package of the list (after the architecture) not yet installed; apt
# takes the native suffix on Architecture: all packages too.
missing_of() {
  local arch=$1 p
  shift
  for p in "$@"; do
    installed "$p" "$arch" || echo "$p:$arch"
  done
}

# The :arm64 packages a person installed that the cross-build does not need: the usual cause of a
# native set that apt can no longer install.
stray_arm64() {
  dpkg-query -W -f='${binary:Package} ${db:Status-Abbrev}\n' 2>/dev/null |
    awk '$1 ~ /:arm64$/ && $2 == "ii" { print $1 }' |
    grep -E -- '-dev:arm64$' | grep -vxF -f <(printf '%s:arm64\n' "${arm64_set[@]}") || true
}

# Installs the given packages when apt's dry run shows it can, removing nothing. Otherwise prints
# why, with what to remove when stray arm64 packages are the cause, and fails.
install_safely() {
  local what=$1 plan
  shift
  [ $# -eq 0 ] && return 0
  if ! plan=$(apt-get install -s --no-install-recommends "$@" 2>&1) || grep -q '^Remv ' <<< "$plan"; then
    echo "deps.sh: apt cannot install the $what packages without removing others:" >&2
    grep -E '^(Remv | |E:)' <<< "$plan" >&2 || true
    local stray
    stray=$(stray_arm64)
    if [ -n "$stray" ]; then
      echo "deps.sh: these arm64 packages are not needed here and are what usually blocks apt; remove them with" >&2
      echo "  ${sudo:+$sudo }apt-get remove $(echo $stray) && ${sudo:+$sudo }apt-get autoremove" >&2
      echo "then run tools/deps.sh again." >&2
    fi
    echo "deps.sh: the $what packages were not installed; nothing was removed." >&2
    return 1
  fi
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "$@"
}

want_arm64=1
[ "${SKIP_ARM64:-0}" = 1 ] && want_arm64=0
mapfile -t missing_native < <(missing_of "$native" "${native_set[@]}")
missing_arm64=()
if [ $want_arm64 = 1 ]; then
  mapfile -t missing_arm64 < <(missing_of "$native" "${cross_tools[@]}"; missing_of arm64 "${arm64_set[@]}")
fi
[ ${#missing_native[@]} -eq 0 ] && [ ${#missing_arm64[@]} -eq 0 ] && exit 0

sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
if [ $want_arm64 = 1 ] && ! dpkg --print-foreign-architectures | grep -qx arm64; then
  $sudo dpkg --add-architecture arm64
fi
$sudo apt-get update -qq
install_safely native "${missing_native[@]}"
install_safely arm64 "${missing_arm64[@]}"
