#!/usr/bin/env bash
# ludo knows no "DevTools" scene; ludo-dev, when built, draws it. Usage: dev_tools_test.sh LUDO [LUDO_DEV]
set -uo pipefail
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export HOME=$work SDL_AUDIODRIVER=dummy
if output=$("$1" --screenshot DevTools "$work/ludo.png" 2>&1) || [[ "$output" != *"unknown scene 'DevTools'"* ]]; then
  echo "ludo should refuse the DevTools scene; it said: $output"
  exit 1
fi
if [ $# -ge 2 ]; then
  "$2" --screenshot DevTools "$work/dev.png" > "$work/dev.log" 2>&1 || { cat "$work/dev.log"; exit 1; }
  [ -s "$work/dev.png" ] || { echo "ludo-dev wrote no picture of DevTools"; exit 1; }
fi
echo "the development tools are in ludo-dev only"
