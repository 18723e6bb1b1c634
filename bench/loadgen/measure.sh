#!/usr/bin/env bash
# Measures ludo-server the way docs/operations.md reports it: closed loop, open loop with a rate sweep,
# idle memory and logins, each against a fresh server pinned to two cores, the load generator on others.
# Usage: bench/loadgen/measure.sh [BIN_DIR] [SERVER_CORES] [LOADGEN_CORES]   (defaults: build/bin 0,1 4-11)
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
bin="${1:-$root/build/bin}"
server_cores="${2:-0,1}"
loadgen_cores="${3:-4-11}"
work="$(mktemp -d)"
pid=""
cleanup() {
  if [ -n "$pid" ]; then kill "$pid" 2>/dev/null || true; wait "$pid" 2>/dev/null || true; fi
  rm -rf "$work"
}
trap cleanup EXIT

start_server() {
  rm -f "$work"/bench.db*
  : > "$work/out"
  taskset -c "$server_cores" "$bin/ludo-server" --port 0 --db "$work/bench.db" --otp-outbox "$work/outbox" \
    --bench-commands --max-messages-per-second 0 --max-connections-per-address 0 "$@" > "$work/out" 2> "$work/log" &
  pid=$!
  for _ in $(seq 200); do grep -q '^listening on' "$work/out" && break; sleep 0.05; done
  port="$(sed -n 's/^listening on .*://p' "$work/out")"
}
stop_server() { kill "$pid"; wait "$pid" 2>/dev/null || true; pid=""; }
loadgen() { taskset -c "$loadgen_cores" "$bin/ludo-loadgen" --port "$port" --server-pid "$pid" "$@"; }

echo "### closed loop, 1000 connections"
start_server; loadgen --connections 1000 --seconds 10; stop_server
echo "### open loop, 1000 connections x 20/s"
start_server; loadgen --connections 1000 --seconds 10 --rate 20; stop_server
for rate in 30 40 50 60 80 100 150 200; do
  echo "### open loop sweep, 1000 connections x $rate/s"
  start_server; loadgen --connections 1000 --seconds 8 --rate "$rate" | grep -E 'offered|round_trips_per_second|p99'; stop_server
done
echo "### idle, 10000 connections"
start_server; loadgen --connections 10000 --seconds 3 --mode idle; stop_server
echo "### password logins, 16 connections"
# One address per connection: the server keeps a fair share of the hashing workers per address.
start_server --hash-workers 2; loadgen --connections 16 --seconds 10 --mode login --sources 16; stop_server
