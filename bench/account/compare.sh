#!/usr/bin/env bash
# The read benchmark against two builds back to back, same members, cores and load: a before/after in one
# run, whose ratios hold on a shared machine where single figures drift.
# Usage: bench/account/compare.sh BEFORE_BUILD_DIR AFTER_BUILD_DIR [SECONDS]
#   BEFORE_LISTENER_FLAGS: the before build's listener settings (default: a thread per connection for 100)
set -euo pipefail
cd "$(dirname "$0")/../.."
echo "######## before: $1"
BENCH_LISTENER_FLAGS=${BEFORE_LISTENER_FLAGS:---http-threads 128 --http-max-connections-per-address 110} \
  bench/account/run.sh "$1" "${3:-10}"
echo "######## after: $2"
bench/account/run.sh "$2" "${3:-10}"
