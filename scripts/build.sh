#!/usr/bin/env bash
# Configures and builds one build folder: build.sh DIR TYPE [extra CMake arguments...]
# With BUILD_TARGET set (one target or several, separated by spaces), only those are built; LUDO_WERROR=ON (or OFF) sets whether warnings are errors.
set -euo pipefail
cd "$(dirname "$0")/.."

dir=$1
type=$2
shift 2
jobs=$(nproc 2>/dev/null || echo 2)
cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE="$type" ${LUDO_WERROR:+-DLUDO_WERROR="$LUDO_WERROR"} "$@" > "$dir.configure.log" 2>&1 || {
  cat "$dir.configure.log"
  exit 1
}
read -r -a targets <<< "${BUILD_TARGET:-}"
cmake --build "$dir" -j "$jobs" ${targets[@]+--target "${targets[@]}"}
