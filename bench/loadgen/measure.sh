#!/usr/bin/env bash
# Measures ludo-server the way docs/operations.md reports it, each figure against a fresh server pinned to two
# cores with the load generator on others, and prints before each section the commands that give it:
# closed loop with one io thread and with the default, open loop, a sweep of offered rates up to the knee,
# idle connections seated in rooms, password logins, and the referee's matches at the human pace and flat out.
# Usage: bench/loadgen/measure.sh [BIN_DIR] [SERVER_CORES] [LOADGEN_CORES]   (defaults: build/bin 0,1 4-11)
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
bin="${1:-$root/build/bin}"
server_cores="${2:-0,1}"
loadgen_cores="${3:-4-11}"
source "$root/bench/loadgen/pinned_server.sh"
# Runs the load generator into $work/result; a run whose figures do not stand still prints them and its verdict.
loadgen() {
  echo "\$ taskset -c $loadgen_cores ludo-loadgen --port PORT --server-pid PID $*"
  taskset -c "$loadgen_cores" "$bin/ludo-loadgen" --port "$port" --server-pid "$pid" "$@" > "$work/result" 2>&1 || true
}
value() { sed -n "s/^$1: //p" "$work/result"; }
show() { for key in "$@"; do grep -E "^$key: |invalid run" "$work/result" || true; done | awk '!seen[$0]++'; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { if (b > 0) printf "%.2f", a / b; else print "n/a" }'; }

echo "### $(date -u +%FT%TZ), commit $(git -C "$root" rev-parse --short HEAD 2>/dev/null || echo unknown)," \
  "$(nproc) cores, load average $(cut -d' ' -f1-3 /proc/loadavg)"

echo "### closed loop, 1000 connections"
help="$("$bin/ludo-server" --help)"  # read whole: a grep -q ending the pipe early would fail it under pipefail
if grep -q -- '--io-threads' <<< "$help"; then
  start_server --io-threads 1; loadgen --connections 1000 --seconds 10; stop_server; cat "$work/result"
  one_rt="$(value round_trips_per_second)"; one_cpu="$(value round_trips_per_server_cpu_second)"
  start_server; loadgen --connections 1000 --seconds 10; stop_server; cat "$work/result"
  echo "round_trips_per_second_vs_one_io_thread: $(ratio "$(value round_trips_per_second)" "$one_rt")"
  echo "round_trips_per_server_cpu_second_vs_one_io_thread: $(ratio "$(value round_trips_per_server_cpu_second)" "$one_cpu")"
else
  echo "(this ludo-server has no --io-threads: the default only)"
  start_server; loadgen --connections 1000 --seconds 10; stop_server; cat "$work/result"
fi

echo "### open loop, 1000 connections x 20/s"
start_server; loadgen --connections 1000 --seconds 10 --rate 20; stop_server; cat "$work/result"

echo "### knee: open loop, 1000 connections, offered rates from 20,000 to 300,000 requests/s"
echo "(knee: the first offered rate whose p99 passes 10 ms; 'loadgen-bound': the load generator's busiest worker"
echo " used over 90 % of its core, or its own lag behind the schedule is over half the p99: the figure is then the"
echo " load generator's more than the server's)"
echo "\$ taskset -c $server_cores ludo-server --port 0 --db DB --otp-outbox DIR ${server_flags[*]}   (fresh for each rate)"
echo "\$ taskset -c $loadgen_cores ludo-loadgen --port PORT --server-pid PID --connections 1000 --seconds 8 --rate R"
printf '%-9s %-9s %-9s %-8s %-8s %-14s %-12s %s\n' offered achieved p99_ms late lost worker_cpu_% send_lag_p99 note
knee=""
for rate in 20 40 60 80 100 120 150 200 250 300; do
  start_server > /dev/null; loadgen --connections 1000 --seconds 8 --rate "$rate" > /dev/null; stop_server
  offered="$(value offered_requests_per_second)"; p99="$(value latency_p99_ms)"
  worker="$(value loadgen_busiest_worker_cpu_percent)"; lag="$(value send_lag_p99_ms)"
  note="$(awk -v w="$worker" -v l="$lag" -v p="$p99" 'BEGIN { if (w > 90 || l > p / 2) print "loadgen-bound" }')"
  grep -q 'invalid run' "$work/result" && note="$note invalid: $(sed -n 's/^ludo-loadgen: invalid run: //p' "$work/result")"
  printf '%-9.0f %-9.0f %-9s %-8s %-8s %-14s %-12s %s\n' "$offered" "$(value round_trips_per_second)" "$p99" \
    "$(value late)" "$(value lost)" "$worker" "$lag" "$note"
  if [ -z "$knee" ] && awk -v p="$p99" 'BEGIN { exit !(p > 10) }'; then knee="$(printf '%.0f' "$offered")"; fi
done
echo "knee_requests_per_second: ${knee:-none up to 300000}"

echo "### idle, 10000 connections seated in rooms of 4, held 30 s"
start_server; loadgen --connections 10000 --mode idle --idle-hold 30; stop_server
show connections_ready server_rss_mb server_rss_before_mb server_rss_per_connection_kb \
  server_rss_total_per_connection_kb idle_cpu_percent server_threads connections_failed

echo "### password logins, 16 connections"
# One address per connection: the server keeps a fair share of the hashing workers per address.
start_server --hash-workers 2; loadgen --connections 16 --seconds 10 --mode login --sources 16; stop_server
cat "$work/result"

echo "### matches at the human pace: 1000 tables of 4 bots (4000 connections)"
if grep -q -- '--mode match' <<< "$("$bin/ludo-loadgen" --help 2>&1 || true)"; then
  start_server; loadgen --mode match --matches 1000 --pace human --seconds 20 --warmup 10; stop_server
  cat "$work/result"
  echo "### matches flat out: 200 tables of 4 bots"
  start_server; loadgen --mode match --matches 200 --pace flat --seconds 10 --threads 8; stop_server
  cat "$work/result"
else
  echo "(this ludo-loadgen has no match mode)"
fi
