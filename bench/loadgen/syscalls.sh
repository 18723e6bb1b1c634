#!/usr/bin/env bash
# Counts ludo-server's system calls per round trip: a fresh server pinned to two cores, a closed loop of N
# connections from other cores, and strace -c -f attached to every server thread for the load generator's window
# only (so the set-up does not count). Prints the calls per round trip in all and by kind, and the share of the
# reads that came back empty (strace counts them as errors: EAGAIN on a non-blocking socket).
# Usage: bench/loadgen/syscalls.sh [CONNECTIONS] [SECONDS] [BIN_DIR] [SERVER_CORES] [LOADGEN_CORES] [STRACE_CORES]
#        (defaults: 1000 10 build/bin 0,1 4-11 2,3); SERVER_FLAGS="--io-threads 1" adds server flags.
# strace slows every system call down, so the round trips per second under it are far below the real ones;
# the calls per round trip are what this is for.
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
connections="${1:-1000}"
seconds="${2:-10}"
bin="${3:-$root/build/bin}"
server_cores="${4:-0,1}"
loadgen_cores="${5:-4-11}"
strace_cores="${6:-2,3}"
warmup=3
if ! command -v strace > /dev/null; then
  echo "syscalls.sh: strace is not installed (Debian: apt-get install strace)" >&2
  exit 2
fi
source "$root/bench/loadgen/pinned_server.sh"

read -r -a extra <<< "${SERVER_FLAGS:-}"
echo "### system calls of ludo-server per round trip: $connections connections, closed loop, ${seconds} s window"
start_server "${extra[@]}"

echo "\$ taskset -c $loadgen_cores ludo-loadgen --port PORT --server-pid PID --connections $connections" \
  "--seconds $seconds --warmup $warmup"
taskset -c "$loadgen_cores" "$bin/ludo-loadgen" --port "$port" --server-pid "$pid" --connections "$connections" \
  --seconds "$seconds" --warmup "$warmup" > "$work/result" 2>&1 &
loadgen=$!
# The load generator prints its set-up lines when the warm-up begins; the window opens $warmup s later.
for _ in $(seq 12000); do
  grep -q '^loadgen_threads:' "$work/result" && break
  kill -0 "$loadgen" 2>/dev/null || { cat "$work/result" >&2; echo "syscalls.sh: the load generator ended early" >&2; exit 1; }
  sleep 0.01
done
sleep "$warmup"
echo "\$ timeout -s INT $seconds taskset -c $strace_cores strace -c -f -p PID"
if ! timeout -s INT "$seconds" taskset -c "$strace_cores" strace -c -f -p "$pid" -o "$work/strace" 2> "$work/strace.err"; then
  # timeout's own status (124) is the expected end; anything else is a failure to attach.
  [ -s "$work/strace" ] || { cat "$work/strace.err" >&2; echo "syscalls.sh: strace could not attach" >&2; exit 1; }
fi
wait "$loadgen" || true
stop_server
grep -E '^(round_trips_per_second|window_seconds|late|lost|bad_replies): |invalid run' "$work/result" || true
round_trips="$(awk '/^round_trips_per_second: /{ r = $2 } /^window_seconds: /{ w = $2 } END { printf "%.0f", r * w }' "$work/result")"
echo "round_trips: $round_trips"
# strace -c lines: % time, seconds, usecs/call, calls, [errors,] name.
awk -v rt="$round_trips" '
  $1 ~ /^[0-9.]+$/ && $NF != "total" {
    calls[$NF] = $4; errors[$NF] = (NF == 6 ? $5 : 0); total += $4
    if ($NF ~ /^(read|readv|recvfrom|recvmsg)$/) { reads += $4; empty += (NF == 6 ? $5 : 0) }
  }
  END {
    if (rt <= 0) { print "no round trips: no figures"; exit 1 }
    printf "syscalls_per_round_trip: %.3f\n", total / rt
    printf "reads_per_round_trip: %.3f\n", reads / rt
    printf "empty_reads_percent: %.1f\n", reads ? 100 * empty / reads : 0
    n = 0; for (k in calls) order[++n] = k
    for (i = 1; i <= n; i++) for (j = i + 1; j <= n; j++) if (calls[order[j]] > calls[order[i]]) { t = order[i]; order[i] = order[j]; order[j] = t }
    for (i = 1; i <= n; i++) printf "per_round_trip_%s: %.3f (errors %.3f)\n", order[i], calls[order[i]] / rt, errors[order[i]] / rt
  }' "$work/strace"
