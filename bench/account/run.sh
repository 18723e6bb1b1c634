#!/usr/bin/env bash
# The account service's read benchmark: ludo-server pinned to two cores, wrk on other cores with 100
# keep-alive connections, each request a random member with its own valid session token.
# Usage: bench/account/run.sh BUILD_DIR [SECONDS]   (needs wrk, sqlite3 and b2sum; see README.md)
set -euo pipefail
cd "$(dirname "$0")/../.."
. bench/account/bench_server.sh

seconds=${2:-10}
server_cores=${BENCH_SERVER_CORES:-0,1}
client_cores=${BENCH_CLIENT_CORES:-2-5}
key=BENCHKEY00000000000000000028
start_bench_server "$1/bin" "$key" "$server_cores"
seed_bench_members "${BENCH_MEMBER_COUNT:-1000}"

for path in "/api/User/UserDetails?userid=" "/api/BankTransferDetails/getwalletbalance?userid="; do
  echo "== GET $path (server on cores $server_cores, wrk on $client_cores, 100 connections, ${seconds}s)"
  before=$(cpu_ticks)
  BENCH_MEMBERS=$work/members.lua BENCH_API_KEY=$key taskset -c "$client_cores" \
    wrk -t 4 -c 100 -d "${seconds}s" --latency -s bench/account/members.lua "$url" -- "$path" >"$work/wrk"
  used=$(($(cpu_ticks) - before))
  grep -E 'requests in|Requests/sec|Latency  |99%|non-2xx' "$work/wrk"
  report_server_cpu "$used" "$(sed -n 's/^ *\([0-9]*\) requests in.*/\1/p' "$work/wrk")"
done
