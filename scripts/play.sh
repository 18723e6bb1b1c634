#!/usr/bin/env bash
# Installs what is missing, builds the two programs of a game (not the tests and tools), then plays against a local ludo-server
# (scripts/run-local.sh): demo members, one-time passwords in this terminal, the server stopped with the window.
set -euo pipefail
cd "$(dirname "$0")/.."

./scripts/install-deps.sh
BUILD_TARGET="ludo ludo-server" ./scripts/build.sh build Release

exec ./scripts/run-local.sh build "$@"
