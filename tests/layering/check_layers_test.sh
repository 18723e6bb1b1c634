#!/usr/bin/env bash
# Runs scripts/check-layers.sh on small trees of one file each: forbidden edges fail, naming file and rule.
# Usage: check_layers_test.sh SCRIPT
set -uo pipefail
script=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

failures=0
# FILE | INCLUDE LINE | "ok" or a part of the expected complaint
while IFS='|' read -r file include expected; do
  tree="$work/$(echo "$file" | tr / _)"
  mkdir -p "$tree/$(dirname "$file")"
  printf '// A file of the case.\n%s\n' "$include" > "$tree/$file"
  output=$("$script" "$tree" 2>&1)
  status=$?
  if [ "$expected" = ok ]; then
    [ "$status" -eq 0 ] || { echo "FAIL $file with $include: refused: $output"; failures=$((failures + 1)); }
  elif [ "$status" -eq 0 ] || [[ "$output" != *"$file:2:"* ]] || [[ "$output" != *"$expected"* ]]; then
    echo "FAIL $file with $include: want a refusal naming the file and \"$expected\", got ($status): $output"
    failures=$((failures + 1))
  fi
done <<'CASES'
client/platform/engine.cpp|#include "client/board/tokens.h"|platform knows no game
client/platform/engine.cpp|#include "rules/board.h"|platform knows no game
client/common/tween.cpp|#include "client/scenes/registry.h"|common and core build on platform alone
client/core/user_data.h|#include "client/common/palette.h"|common and core build on platform alone
client/gameclient/game_client.h|#include "client/platform/log.h"|gameclient builds on protocol/ alone
client/gameclient/game_client.h|#include <SDL.h>|SDL stays inside client/platform
client/board/tokens.cpp|#include "client/net/sfs.h"|not on each other
client/lobby/lobby_manager.cpp|#include "client/scenes/lobby_scene.h"|not on each other, account, scenes or app
client/lobby/lobby_manager.cpp|#include "client/account/no_record_found.h"|not on each other, account, scenes or app
client/account/get_detail.cpp|#include "client/match/sfs_game.h"|account builds on the lobby
client/account/get_detail.cpp|#include "client/scenes/ui_kit.h"|account builds on the lobby
client/scenes/main_scene.cpp|#include "client/app/run_loop.h"|nothing depends on app
client/widgets/x.cpp|#include "client/platform/node.h"|not a layer
protocol/frame.cpp|#include "rules/board.h"|depend on nothing else
rules/board.cpp|#include "client/platform/log.h"|depend on nothing else
server/ludo/lobby_commands.cpp|#include "client/net/sfs.h"|the server links nothing of the client
server/core/session.cpp|#include "bench/loadgen/options.h"|the server links nothing of the client
client/board/tokens.cpp|#include "rules/moves.h"|ok
client/board/tokens.cpp|#include "tokens.h"|ok
client/lobby/loader.cpp|#include "client/net/sfs.h"|ok
client/account/get_detail.cpp|#include "client/lobby/message_manager.h"|ok
client/net/dev/dummy.cpp|#include "client/net/sfs.h"|ok
client/account/help_desk.cpp|#include "client/account/dev/api_check.h"|account builds on the lobby
client/account/dev/api_check.cpp|#include "client/account/account_request.h"|ok
client/app/dev_tools_scene.cpp|#include "client/account/dev/api_check.h"|ok
client/scenes/lobby_scene.cpp|#include "client/lobby/loader.h"|ok
client/app/main.cpp|#include <SDL.h>|ok
server/app/main.cpp|#include "protocol/frame.h"|ok
CASES

[ "$failures" -eq 0 ] || exit 1
echo "check-layers: every case as expected"
