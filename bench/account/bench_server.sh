# Sourced by the account service's benchmarks: ludo-server on pinned cores with bench members and tokens.
# Sets: work (a temporary folder, removed at exit), server_pid, url, and $work/members.lua for wrk.

work=$(mktemp -d)
server_pid=
stop_bench_server() {
  [ -n "$server_pid" ] && kill -TERM "$server_pid" 2>/dev/null && wait "$server_pid" 2>/dev/null
  rm -rf "$work"
}
trap stop_bench_server EXIT

# start_bench_server BIN_DIR KEY CORES [FLAGS...]: the server with the listener settings of the benchmarks:
# an io thread per pinned core, and room for wrk's 100 connections, which all come from 127.0.0.1
# (BENCH_LISTENER_FLAGS replaces them, e.g. for an older build).
start_bench_server() {
  local bin=$1 key=$2 cores=$3
  shift 3
  local listener
  read -r -a listener <<<"${BENCH_LISTENER_FLAGS:---http-threads 2 --http-max-connections-per-address 110}"
  LUDO_API_KEY=$key taskset -c "$cores" "$bin/ludo-server" --port 0 --http-port 0 --db "$work/bench.db" \
    --otp-outbox "$work/outbox" "${listener[@]}" --parent-watchdog "$@" \
    >"$work/out" 2>"$work/server.log" &
  server_pid=$!
  for _ in $(seq 1 100); do
    grep -q '^http listening' "$work/out" 2>/dev/null && break
    sleep 0.1
  done
  local port
  port=$(sed -n 's/^http listening on .*:\([0-9]*\)$/\1/p' "$work/out")
  [ -n "$port" ] || { echo "bench: ludo-server did not start" >&2; cat "$work/server.log" >&2; exit 1; }
  url=http://127.0.0.1:$port
}

# seed_bench_members COUNT: verified members bench1..COUNT, member i holding 1,000,000 x i credited
# through the ledger, each with one live session token, straight into the store (the server reads them
# as it would its own); the names and tokens into a Lua table for wrk.
seed_bench_members() {
  local count=$1
  {
    echo "BEGIN;"
    echo "return {" >"$work/members.lua"
    for i in $(seq 1 "$count"); do
      local token hash
      token=$(od -An -tx1 -N32 /dev/urandom | tr -d ' \n')
      hash=$(printf '%s' "$token" | b2sum -l 256 | cut -d' ' -f1)
      echo "INSERT INTO members (username, name, email, password_hash, sign_up_date_time, sign_up_date, amount, otp_verified)" \
        "VALUES ('bench$i', 'Bench $i', 'bench$i@example.com', '-', '2026-01-01 00:00:00', 20260101, $((i * 1000000)), 1);"
      echo "INSERT INTO ledger (member_id, delta, balance_after, reason) VALUES (last_insert_rowid(), $((i * 1000000)), $((i * 1000000)), 'bench_seed');"
      echo "INSERT INTO sessions (token_hash, member_id, expires_at) SELECT '$hash', member_id, 4102444800 FROM ledger WHERE id = last_insert_rowid();"
      echo "{\"bench$i\", \"$token\"}," >>"$work/members.lua"
    done
    echo "}" >>"$work/members.lua"
    echo "COMMIT;"
  } | sqlite3 -cmd ".timeout 5000" "$work/bench.db"
}

# The server's CPU time so far (user + system), in clock ticks.
cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$server_pid/stat"; }

# report_server_cpu TICKS REQUESTS: on a machine shared with other work the two cores are not all the
# server's: its CPU time per request, and the rate two whole cores would give at that cost, say what the
# code itself costs.
report_server_cpu() {
  awk -v ticks="$1" -v hz="$(getconf CLK_TCK)" -v n="$2" 'BEGIN {
    us = ticks / hz * 1e6 / n
    printf "server CPU: %.1f s for %d requests, %.1f us each; two whole cores: %.0f requests/s\n", ticks / hz, n, us, 2e6 / us }'
}
