#!/usr/bin/env bash
# Fails on an include edge that the layering of docs/architecture.md forbids, naming the file and the rule.
# Usage: check-layers.sh [ROOT]   (default: this repository). CTest runs it as the test "layering".
set -euo pipefail
root=${1:-$(cd "$(dirname "$0")/.." && pwd)}
cd "$root"

folders=()
for folder in client protocol rules server; do
  [ -d "$folder" ] && folders+=("$folder")
done
[ ${#folders[@]} -gt 0 ] || { echo "check-layers: no source folders under $root" >&2; exit 2; }

# Every include line as FILE:LINE:TEXT; the rules below decide which of them break the layering.
grep -rnE --include='*.h' --include='*.cpp' '^[[:space:]]*#[[:space:]]*include' "${folders[@]}" | awk -F: '
# The layer of a path of the tree: its folder under client/ (the development tools of client/net/dev and
# client/account/dev apart),
# or protocol, rules, server; "" outside the layered tree.
function layer(path,   parts, n) {
  n = split(path, parts, "/")
  if (parts[1] == "client" && n >= 3) {
    if ((parts[2] == "net" || parts[2] == "account") && parts[3] == "dev" && n >= 4) return "client/" parts[2] "/dev"
    return "client/" parts[2]
  }
  if ((parts[1] == "protocol" || parts[1] == "rules" || parts[1] == "server") && n >= 2) return parts[1]
  return ""
}
function allow(from, list, why,   names, i, n) {
  n = split(list, names, " ")
  for (i = 1; i <= n; i++) allowed[from, names[i]] = 1
  rule[from] = why
}
BEGIN {
  base = "client/platform client/common client/core client/gameclient protocol rules"
  screens = base " client/board client/net"
  allow("client/platform", "client/platform",
        "platform knows no game: client/platform includes only itself")
  allow("client/common", "client/platform client/common", "common and core build on platform alone")
  allow("client/core", "client/platform client/core", "common and core build on platform alone")
  allow("client/gameclient", "protocol client/gameclient", "gameclient builds on protocol/ alone")
  allow("client/board", base " client/board",
        "board and net build on platform, common, core, gameclient, protocol/ and rules/, not on each other")
  allow("client/net", base " client/net",
        "board and net build on platform, common, core, gameclient, protocol/ and rules/, not on each other")
  allow("client/net/dev", base " client/net client/net/dev",
        "the connection tools build on net and what net builds on")
  allow("client/lobby", screens " client/lobby",
        "lobby and match build on the layers below them, not on each other, account, scenes or app")
  allow("client/match", screens " client/match",
        "lobby and match build on the layers below them, not on each other, account, scenes or app")
  allow("client/account", screens " client/lobby client/account",
        "account builds on the lobby (its notices, row lists, avatar choice) and what it builds on, not on match, scenes or app")
  allow("client/account/dev", screens " client/lobby client/account client/account/dev",
        "the account checks build on account and what account builds on")
  allow("client/scenes", screens " client/lobby client/match client/account client/scenes",
        "nothing depends on app; scenes build on every other client layer")
  allow("client/app", screens " client/net/dev client/lobby client/match client/account client/account/dev " \
        "client/scenes client/app",
        "app may include every client layer")
  allow("protocol", "protocol", "protocol/ and rules/ depend on nothing else")
  allow("rules", "rules", "protocol/ and rules/ depend on nothing else")
  allow("server", "server protocol rules",
        "the server links nothing of the client: server/ includes only server/, protocol/ and rules/")
  broken = 0
}
{
  file = $1; line = $2
  text = $0; sub(/^[^:]*:[^:]*:/, "", text)
  from = layer(file)
  if (!(from in rule)) {
    printf "%s:%s: %s is not a layer of docs/architecture.md; place it there first\n", file, line, from
    broken++
    next
  }
  if (match(text, /<SDL[^>]*>/)) {
    if (from != "client/platform" && from != "client/app") {
      printf "%s:%s: includes %s: SDL stays inside client/platform (and the program, client/app)\n", file, line,
             substr(text, RSTART, RLENGTH)
      broken++
    }
    next
  }
  if (!match(text, /"[^"]+"/)) next
  target = substr(text, RSTART + 1, RLENGTH - 2)
  if (index(target, "/") == 0) next  # a header of the same folder
  to = layer(target)
  if (!((from, to) in allowed)) {
    printf "%s:%s: includes \"%s\": %s\n", file, line, target, rule[from]
    broken++
  }
}
END {
  if (broken > 0) {
    printf "check-layers: %d include edge(s) break the layering (docs/architecture.md)\n", broken
    exit 1
  }
}'
