#!/usr/bin/env bash
# Installs the Debian packages the build, the game and the tests need; skips what is present.
# Usage: install-deps.sh [--play]   (--play: only what building and playing the game needs)
# libclang-rt-14-dev carries the fuzzer and sanitizer runtimes of clang, which --no-install-recommends leaves out.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config clang-14 libfuzzer-14-dev libclang-rt-14-dev
  libsdl2-dev libsdl2-ttf-dev libsdl2-image-dev libsdl2-mixer-dev fonts-dejavu-core fonts-wqy-microhei fonts-lohit-deva
  libcurl4-openssl-dev nlohmann-json3-dev libasio-dev libcpp-httplib-dev
  libsqlite3-dev libpq-dev postgresql libsodium-dev libgtest-dev libgmock-dev
  libbenchmark-dev zlib1g-dev xdg-utils
)
# For the tests and benchmarks only, so that a first game on a fresh machine does not wait for them.
test_packages=(
  wrk sqlite3  # the account service's benchmarks (bench/account)
  chromium     # the hosted activation page's browser test (81 MB to download; without it that test skips)
)
if [ "${1:-}" != --play ]; then
  packages+=("${test_packages[@]}")
fi

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "Installing: ${missing[*]}"
sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then
  sudo_cmd=(sudo)
fi
"${sudo_cmd[@]}" apt-get update -qq
DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
