#!/usr/bin/env bash
# Installs the Debian packages the build, the game and the tests need; skips what is present.
# libclang-rt-14-dev carries the fuzzer and sanitizer runtimes of clang, which --no-install-recommends leaves out.
# chromium is for the tests only: the hosted activation page is drawn in its headless mode (81 MB to download,
# about 20 seconds to install here; without it that test skips).
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config clang-14 libfuzzer-14-dev libclang-rt-14-dev
  libsdl2-dev libsdl2-ttf-dev libsdl2-image-dev libsdl2-mixer-dev fonts-dejavu-core fonts-wqy-microhei
  libcurl4-openssl-dev nlohmann-json3-dev libasio-dev libcpp-httplib-dev
  libsqlite3-dev libpq-dev postgresql libsodium-dev libgtest-dev libgmock-dev
  libbenchmark-dev zlib1g-dev xdg-utils
  wrk sqlite3  # the account service's read benchmark (bench/account) only; no test needs them
  chromium  # the hosted activation page's browser test only; without it that test skips
)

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
