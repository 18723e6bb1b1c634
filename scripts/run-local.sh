#!/usr/bin/env bash
# A local deployment from a build folder: ludo-server on loopback with its data in the user's data folder,
# demo members, one-time passwords printed in this terminal; then the ludo window against it. The server
# stops when the window closes or on Ctrl-C.
# Usage: run-local.sh BUILD_DIR [--bots 1|3] [--bot-fee F] [--bot-sponsor NAME] [ludo options...]
#   --bots N     N bot members (ludo-bot) wait at a table of N + 1 players and fee F (default 500) for the
#                person, and play every match there; they are accounts kept in the data folder.
#   --bot-sponsor NAME  new bot accounts sign up in the team of that confirmed member (a demo member such
#                as demo.asha, or the person's own account), so its team reports fill as they play.
# Ports: LUDO_PLAY_PORT (9933), LUDO_PLAY_HTTP_PORT (8080).
set -euo pipefail
cd "$(dirname "$0")/.."

bin=$1/bin
shift
bots=0
bot_fee=500
bot_sponsor=
while [ $# -gt 0 ]; do
  case $1 in
    --bots) bots=${2:?--bots needs 1 or 3}; shift 2 ;;
    --bot-fee) bot_fee=${2:?--bot-fee needs a fee}; shift 2 ;;
    --bot-sponsor) bot_sponsor=${2:?--bot-sponsor needs a member name}; shift 2 ;;
    *) break ;;
  esac
done
case $bots in
  0 | 1 | 3) ;;
  *) echo "play: --bots takes 1 or 3 (a table of 2 or 4 with you)." >&2; exit 2 ;;
esac
# A new account has no coins: the daily reward of this local deployment pays a few tables' fees.
daily_reward=${LUDO_PLAY_DAILY_REWARD:-10000}
host=127.0.0.1
port=${LUDO_PLAY_PORT:-9933}
http_port=${LUDO_PLAY_HTTP_PORT:-8080}
data=${XDG_DATA_HOME:-$HOME/.local/share}/ludo/server

# True when something on this machine accepts connections on the port.
listening() { (exec 3<>"/dev/tcp/$host/$1") 2>/dev/null; }
# True when GET /health answers 200.
healthy() {
  (exec 3<>"/dev/tcp/$host/$http_port" && printf 'GET /health HTTP/1.0\r\nHost: %s\r\n\r\n' "$host" >&3 &&
    head -n 1 <&3 | grep -q ' 200 ') 2>/dev/null
}

programs=(ludo-server ludo)
[ "$bots" -gt 0 ] && programs+=(ludo-bot)
for program in "${programs[@]}"; do
  if [ ! -x "$bin/$program" ]; then
    echo "play: $bin/$program is missing; build first (./scripts/play.sh builds it)." >&2
    exit 1
  fi
done
for p in "$port" "$http_port"; do
  if listening "$p"; then
    echo "play: something already listens on $host:$p (a ludo-server started earlier?)." >&2
    echo "play: stop it first, or choose other ports with LUDO_PLAY_PORT and LUDO_PLAY_HTTP_PORT." >&2
    exit 1
  fi
done

umask 077  # the database holds password hashes, the outbox one-time passwords
mkdir -p "$data"
chmod 700 "$data"
outbox=$data/otp-outbox.jsonl
# The account web service's key: made once (28 digits and capital letters), kept 0600 in the data folder.
key_file=$data/api-key
if [ ! -s "$key_file" ]; then
  # 4096 random bytes keep about 570 of those characters; no pipe to cut short under pipefail.
  key=$(LC_ALL=C tr -dc 'A-Z0-9' < <(head -c 4096 /dev/urandom))
  printf '%s' "${key:0:28}" >"$key_file"
fi
chmod 600 "$key_file"
# ludo-server and ludo both read it from LUDO_API_KEY, which keeps it out of the process list.
export LUDO_API_KEY
LUDO_API_KEY=$(cat "$key_file")
# The bots read their one-time passwords from the outbox file; this terminal then shows the person's.
notifier=terminal
[ "$bots" -gt 0 ] && notifier=outbox
"$bin/ludo-server" --host "$host" --port "$port" --http-port "$http_port" --db "$data/ludo.db" \
  --otp-outbox "$outbox" --otp-notifier "$notifier" --daily-reward "$daily_reward" --demo --demo-tournaments 2>>"$data/server.log" &
server_pid=$!
helper_pids=()
stop_server() {
  for pid in "${helper_pids[@]}"; do kill -TERM "$pid" 2>/dev/null || true; done
  kill -TERM "$server_pid" 2>/dev/null || true  # it may have taken the Ctrl-C itself already
  wait "$server_pid" 2>/dev/null || true
  echo "play: ludo-server stopped."
}
trap stop_server EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

for _ in $(seq 1 200); do
  healthy && break
  if ! kill -0 "$server_pid" 2>/dev/null; then
    echo "play: ludo-server did not start; the end of $data/server.log:" >&2
    tail -n 5 "$data/server.log" >&2
    exit 1
  fi
  sleep 0.1
done
if ! healthy; then
  echo "play: ludo-server does not answer on http://$host:$http_port/health; see $data/server.log" >&2
  exit 1
fi
echo "play: ludo-server runs on $host:$port with demo members; data and log in $data."
echo "play: one-time passwords for new accounts appear in this terminal; the daily reward is $daily_reward coins."
if [ "$bots" -gt 0 ]; then
  touch "$outbox"
  # The person's codes, as the terminal notifier would print them (the bots' own are theirs).
  tail -n 0 -F --pid="$server_pid" "$outbox" 2>/dev/null |
    sed -nu '/"username":"bot\.[123]"/d; s/.*"otp":"\([0-9]*\)".*"username":"\([^"]*\)".*/one-time password for \2: \1/p' &
  helper_pids+=($!)
  "$bin/ludo-bot" --host "$host" --port "$port" --bots "$bots" --fee "$bot_fee" --prefix bot. \
    --accounts "$data/bots.txt" --outbox "$outbox" ${bot_sponsor:+--sponsor "$bot_sponsor"} &
  helper_pids+=($!)
  echo "play: $bots bot(s) wait at a table of $((bots + 1)) players and fee $bot_fee: choose the same in the lobby."
fi

# Client settings whose default is our HTTP listener follow LUDO_PLAY_HTTP_PORT.
client_args=(--server-host "$host" --server-port "$port")
if [ "$http_port" != 8080 ]; then
  while read -r flag address; do
    client_args+=("$flag" "http://$host:$http_port${address#http://127.0.0.1:8080}")
  done < <("$bin/ludo" --help | sed -n 's|^  \(--[a-z0-9-]*\) <text>  default: "\(http://127\.0\.0\.1:8080[^"]*\)".*|\1 \2|p')
  # The retry's probe follows the server host on the default HTTP port unless told otherwise.
  client_args+=(--connectivity-probe-address "http://$host:$http_port/health")
fi

code=0
"$bin/ludo" "${client_args[@]}" "$@" || code=$?
exit "$code"
