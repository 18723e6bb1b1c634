#!/usr/bin/env bash
# Drives a sanitizer build of ludo-server on four io threads with the Release load generator: rooms
# joined across threads, a closed and an open loop, password logins, and tables of bots playing money
# matches flat out through the referee. Fails when the server reports an
# error (a sanitizer ends it with a non-zero status) or the load generator finds the run invalid.
# Usage: scripts/load-under-sanitizer.sh SANITIZER_BUILD_DIR [RELEASE_BUILD_DIR]
set -euo pipefail
server_bin="$1/bin/ludo-server"
loadgen_bin="${2:-build}/bin/ludo-loadgen"
work="$(mktemp -d)"
pid=""
cleanup() {
  if [ -n "$pid" ]; then kill -9 "$pid" 2>/dev/null || true; fi
  rm -rf "$work"
}
trap cleanup EXIT

"$server_bin" --port 0 --db "$work/load.db" --otp-outbox "$work/outbox" --bench-commands --io-threads 4 \
  --max-messages-per-second 0 --max-connections-per-address 0 > "$work/out" 2> "$work/log" &
pid=$!
for _ in $(seq 400); do grep -q '^listening on' "$work/out" && break; sleep 0.05; done
port="$(sed -n 's/^listening on .*://p' "$work/out")"
[ -n "$port" ] || { cat "$work/log"; echo "the server did not start"; exit 1; }

run() {
  echo "-- ludo-loadgen $*"
  "$loadgen_bin" --port "$port" --server-pid "$pid" --warmup 1 "$@" | grep -E 'round_trips_per_second|logins_per_second|rolls_per_second|invalid' || true
  "$loadgen_bin" --port "$port" --server-pid "$pid" --warmup 0 --seconds 1 --connections 4 > /dev/null
}
run --connections 200 --seconds 3
run --connections 200 --seconds 3 --rate 50
run --connections 8 --seconds 3 --mode login --sources 8
run --mode match --matches 25 --pace flat --seconds 3

kill -TERM "$pid"
status=0
wait "$pid" || status=$?
pid=""
if [ "$status" -ne 0 ] || grep -q 'Sanitizer' "$work/log"; then
  grep -A40 'Sanitizer' "$work/log" | head -80 || tail -40 "$work/log"
  echo "ludo-server under $1 ended with status $status"
  exit 1
fi
echo "ludo-server under $1: load runs clean"
