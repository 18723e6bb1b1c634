#!/usr/bin/env bash
# The account service's write benchmark: withdrawals (a reserve with its ledger row, answered once
# committed) from 100 keep-alive connections, each a random member with its own token, against ludo-server
# on two pinned cores; once with every commit synced to disk and once without, then the ledger checked.
# Usage: bench/account/withdrawals.sh BUILD_DIR [SECONDS]   (needs wrk, sqlite3 and b2sum; see README.md)
set -euo pipefail
cd "$(dirname "$0")/../.."
. bench/account/bench_server.sh

bin=$1/bin
seconds=${2:-10}
server_cores=${BENCH_SERVER_CORES:-0,1}
client_cores=${BENCH_CLIENT_CORES:-2-5}
key=BENCHKEY00000000000000000028

for durable in true false; do
  start_bench_server "$bin" "$key" "$server_cores" --durable-account-writes="$durable" \
    --withdrawal-minimum 1 --withdrawal-daily-maximum 2147483647
  seed_bench_members "${BENCH_MEMBER_COUNT:-1000}"
  echo "== POST /api/BankTransferDetails/Withdral_click, commits synced: $durable (server on cores $server_cores," \
    "wrk on $client_cores, 100 connections, ${seconds}s)"
  before=$(cpu_ticks)
  BENCH_MEMBERS=$work/members.lua BENCH_API_KEY=$key taskset -c "$client_cores" \
    wrk -t 4 -c 100 -d "${seconds}s" --latency -s bench/account/withdrawals.lua "$url" >"$work/wrk"
  used=$(($(cpu_ticks) - before))
  grep -E 'requests in|Requests/sec|Latency  |99%|non-2xx' "$work/wrk"
  requests=$(sed -n 's/^ *\([0-9]*\) requests in.*/\1/p' "$work/wrk")
  report_server_cpu "$used" "$requests"
  echo "withdrawals stored: $(sqlite3 "$work/bench.db" 'SELECT count(*) FROM withdrawals')"
  "$bin/ludo-server" check-ledger --db "$work/bench.db" | tail -2
  kill -TERM "$server_pid" && wait "$server_pid" || true
  server_pid=
  grep -o 'account writes: .*' "$work/server.log"
  stop_bench_server
  work=$(mktemp -d)
  server_pid=
done
