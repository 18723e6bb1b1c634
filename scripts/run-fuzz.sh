#!/usr/bin/env bash
# Builds the protocol decoder fuzz target with clang-14 in build-fuzz and runs it for a bounded time.
# Usage: scripts/run-fuzz.sh [SECONDS]   (default 60). Exits non-zero when the fuzzer finds a fault.
set -euo pipefail
seconds="${1:-60}"
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$root/build-fuzz"
CC=clang-14 CXX=clang++-14 cmake -S "$root" -B "$build" -G Ninja -DLUDO_FUZZ=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  ${LUDO_WERROR:+-DLUDO_WERROR="$LUDO_WERROR"} >/dev/null
cmake --build "$build" --target fuzz_decoder -j4
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
# New inputs go to a scratch folder; the kept corpus in the repository is only read. Any input that takes
# more than a second counts as a fault (-timeout), so a decoder that turns slow on some shape of frame,
# as one with many keys once did, is caught like a crash.
mkdir -p "$work/corpus" "$work/artifacts"
"$build/bin/fuzz_decoder" -max_total_time="$seconds" -timeout=1 -rss_limit_mb=2048 \
  -artifact_prefix="$work/artifacts/" "$work/corpus" "$root/fuzz/corpus/decoder" 2>&1 | tail -5
status=${PIPESTATUS[0]}
if [ "$status" -ne 0 ]; then
  mkdir -p "$root/build-fuzz/artifacts"
  cp "$work"/artifacts/* "$root/build-fuzz/artifacts/" 2>/dev/null || true
  echo "fuzz_decoder found a fault; inputs kept in build-fuzz/artifacts" >&2
fi
exit "$status"
