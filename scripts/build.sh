#!/usr/bin/env bash
# Configures and builds one build folder: build.sh DIR TYPE [extra CMake arguments...]
# With BUILD_TARGET set, only that target is built; LUDO_WERROR=ON (or OFF) sets whether warnings are errors.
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
cmake --build "$dir" -j "$jobs" ${BUILD_TARGET:+--target "$BUILD_TARGET"}
