#!/usr/bin/env bash
# Installs what is missing, builds the Release programs, then plays against a local ludo-server
# (scripts/run-local.sh): demo members, one-time passwords in this terminal, the server stopped with the window.
set -euo pipefail
cd "$(dirname "$0")/.."

./scripts/install-deps.sh
./scripts/build.sh build Release

exec ./scripts/run-local.sh build "$@"
