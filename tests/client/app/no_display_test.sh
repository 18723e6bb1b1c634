#!/usr/bin/env bash
# Starts the ludo program where there is no display (an empty environment): it must end with an error status
# after one line of its own that says so, and nothing from the libraries under it.
# Usage: no_display_test.sh LUDO_BINARY
set -uo pipefail
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
output=$(env -i PATH=/usr/bin:/bin HOME="$home" "$1" 2>&1)
status=$?
lines=$(printf '%s\n' "$output" | grep -c .)
if [ "$status" -eq 0 ] || [ "$lines" -ne 1 ] || [[ "$output" != *"no display is available"* ]]; then
  echo "want one line saying there is no display and a failure status; got status $status and:"
  printf '%s\n' "$output"
  exit 1
fi
echo "ludo without a display: $output"
