#!/usr/bin/env bash
# The account service's read benchmark: ludo-server pinned to two cores, wrk on other cores with 100
# keep-alive connections, each request a random member with its own valid session token.
# Usage: bench/account/run.sh BUILD_DIR [SECONDS]   (needs wrk, sqlite3 and b2sum; see README.md)
set -euo pipefail
cd "$(dirname "$0")/../.."

bin=$1/bin
seconds=${2:-10}
members=${BENCH_MEMBER_COUNT:-1000}
server_cores=${BENCH_SERVER_CORES:-0,1}
client_cores=${BENCH_CLIENT_CORES:-2-5}
key=BENCHKEY00000000000000000028
work=$(mktemp -d)
server_pid=
stop() {
  [ -n "$server_pid" ] && kill -TERM "$server_pid" 2>/dev/null && wait "$server_pid" 2>/dev/null
  rm -rf "$work"
}
trap stop EXIT

LUDO_API_KEY=$key taskset -c "$server_cores" "$bin/ludo-server" --port 0 --http-port 0 --db "$work/bench.db" \
  --otp-outbox "$work/outbox" --http-threads 128 --http-max-connections-per-address 110 --parent-watchdog \
  >"$work/out" 2>"$work/server.log" &
server_pid=$!
for _ in $(seq 1 100); do
  grep -q '^http listening' "$work/out" 2>/dev/null && break
  sleep 0.1
done
http_port=$(sed -n 's/^http listening on .*:\([0-9]*\)$/\1/p' "$work/out")
[ -n "$http_port" ] || { echo "bench: ludo-server did not start" >&2; cat "$work/server.log" >&2; exit 1; }

# The members and their sessions straight into the store (the server reads them as it would its own);
# the tokens into a Lua table for wrk.
{
  echo "BEGIN;"
  echo "return {" >"$work/members.lua"
  for i in $(seq 1 "$members"); do
    token=$(od -An -tx1 -N32 /dev/urandom | tr -d ' \n')
    hash=$(printf '%s' "$token" | b2sum -l 256 | cut -d' ' -f1)
    echo "INSERT INTO members (username, name, email, password_hash, sign_up_date_time, sign_up_date, amount, otp_verified)" \
      "VALUES ('bench$i', 'Bench $i', 'bench$i@example.com', '-', '2026-01-01 00:00:00', 20260101, $i, 1);"
    echo "INSERT INTO sessions (token_hash, member_id, expires_at) VALUES ('$hash', last_insert_rowid(), 4102444800);"
    echo "{\"bench$i\", \"$token\"}," >>"$work/members.lua"
  done
  echo "}" >>"$work/members.lua"
  echo "COMMIT;"
} | sqlite3 -cmd ".timeout 5000" "$work/bench.db"

url=http://127.0.0.1:$http_port
# The server's CPU time so far (user + system), in clock ticks.
cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$server_pid/stat"; }
for path in "/api/User/UserDetails?userid=" "/api/BankTransferDetails/getwalletbalance?userid="; do
  echo "== GET $path (server on cores $server_cores, wrk on $client_cores, 100 connections, ${seconds}s)"
  before=$(cpu_ticks)
  BENCH_MEMBERS=$work/members.lua BENCH_API_KEY=$key taskset -c "$client_cores" \
    wrk -t 4 -c 100 -d "${seconds}s" --latency -s bench/account/members.lua "$url" -- "$path" >"$work/wrk"
  used=$(($(cpu_ticks) - before))
  grep -E 'requests in|Requests/sec|Latency  |99%|non-2xx' "$work/wrk"
  requests=$(sed -n 's/^ *\([0-9]*\) requests in.*/\1/p' "$work/wrk")
  # On a machine shared with other work the two cores are not all the server's: its CPU time per
  # request, and the rate two whole cores would give at that cost, say what the code itself costs.
  awk -v ticks="$used" -v hz="$(getconf CLK_TCK)" -v n="$requests" 'BEGIN {
    us = ticks / hz * 1e6 / n
    printf "server CPU: %.1f s for %d requests, %.1f us each; two whole cores: %.0f requests/s\n", ticks / hz, n, us, 2e6 / us }'
done
