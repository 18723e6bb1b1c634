#!/usr/bin/env bash
# Installs what is missing, builds the Release programs and opens the ludo window.
set -euo pipefail
cd "$(dirname "$0")/.."

./scripts/install-deps.sh
./scripts/build.sh build Release

exec ./build/bin/ludo "$@"
