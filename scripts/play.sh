#!/usr/bin/env bash
# Installs what is missing, builds the two programs of a game (not the tests and tools), then plays against a local ludo-server
# (scripts/run-local.sh): demo members, one-time passwords in this terminal, the server stopped with the window.
# Usage: play.sh [--bots 1|3] [--bot-fee F] [--bot-sponsor NAME] [ludo options...]
#   (--bots: bot members to play against; --bot-sponsor: the member whose team new bots join)
set -euo pipefail
cd "$(dirname "$0")/.."

./scripts/install-deps.sh --play
BUILD_TARGET="ludo ludo-server ludo-bot" ./scripts/build.sh build Release

exec ./scripts/run-local.sh build "$@"
