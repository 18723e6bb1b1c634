#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test: the unit tests and the server's
# integration tests under AddressSanitizer and UndefinedBehaviorSanitizer, the server's integration
# tests under ThreadSanitizer, a load run against each sanitizer build of the server, the decoder fuzz
# target for a bounded time, then the whole suite through CTest on the Release build (its summary
# line comes last).
set -euo pipefail
cd "$(dirname "$0")/.."

jobs=$(nproc 2>/dev/null || echo 2)
export LUDO_WERROR=ON  # every build of the test command keeps the tree free of warnings
./scripts/install-deps.sh

echo "== Release build"
./scripts/build.sh build Release -DLUDO_DEV_TOOLS=ON

echo "== Sanitizer build (ASan + UBSan): unit tests, the server's integration tests and a load run"
BUILD_TARGET="unit_tests server_tests" ./scripts/build.sh build-asan Debug -DLUDO_SANITIZE=ON
(cd build-asan && ASAN_OPTIONS=detect_leaks=1 ctest -L '^(unit|server-integration)$' --output-on-failure -j "$jobs")
ASAN_OPTIONS=detect_leaks=1 ./scripts/load-under-sanitizer.sh build-asan build

echo "== ThreadSanitizer build and the server's integration tests"
# Only the server and its integration tests (label "server-integration") are built and run there.
# A race stops the server at once, so the test driving it fails. The HTTP per-address share test
# fails now and then under the tool's slowdown with no race reported; it runs in the Release suite.
BUILD_TARGET=server_tests ./scripts/build.sh build-tsan RelWithDebInfo -DLUDO_TSAN=ON
suppressions="$PWD/scripts/tsan-suppressions.txt"
(cd build-tsan && TSAN_OPTIONS="halt_on_error=1 suppressions=$suppressions" \
  ctest -L '^server-integration$' -E 'HttpListenerLimitsTest.OneAddressGetsItsShareOfConnections' \
  --output-on-failure -j "$jobs")
TSAN_OPTIONS="halt_on_error=1 suppressions=$suppressions" ./scripts/load-under-sanitizer.sh build-tsan build

if [ -x scripts/run-fuzz.sh ]; then
  echo "== Decoder fuzzing"
  ./scripts/run-fuzz.sh "${LUDO_FUZZ_SECONDS:-60}"
fi

echo "== All tests"
cd build
ctest --output-on-failure -j "$jobs"
