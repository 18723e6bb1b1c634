# Sourced by measure.sh and syscalls.sh: a work folder removed on exit, and a fresh ludo-server with the bench
# flags pinned to $server_cores (set by the caller, with $bin), started and stopped by its process id.
work="$(mktemp -d)"
pid=""
cleanup() {
  if [ -n "$pid" ]; then kill "$pid" 2>/dev/null || true; wait "$pid" 2>/dev/null || true; fi
  rm -rf "$work"
}
trap cleanup EXIT

server_flags=(--bench-commands --max-messages-per-second 0 --max-connections-per-address 0)
# start_server [FLAG...]: prints its command, sets $pid and $port.
start_server() {
  rm -f "$work"/bench.db*
  : > "$work/out"
  echo "\$ taskset -c $server_cores ludo-server --port 0 --db DB --otp-outbox DIR ${server_flags[*]} $*"
  taskset -c "$server_cores" "$bin/ludo-server" --port 0 --db "$work/bench.db" --otp-outbox "$work/outbox" \
    "${server_flags[@]}" "$@" > "$work/out" 2> "$work/log" &
  pid=$!
  for _ in $(seq 200); do grep -q '^listening on' "$work/out" && break; sleep 0.05; done
  port="$(sed -n 's/^listening on .*://p' "$work/out")"
}
stop_server() { kill "$pid"; wait "$pid" 2>/dev/null || true; pid=""; }
