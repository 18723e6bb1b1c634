// The cost of one failed login in the throttle when its counters are full: each failure must stay O(1).
#include <benchmark/benchmark.h>

#include <string>

#include "server/ludo/login_throttle.h"

namespace {

using ludo::server::ludo_ext::LoginThrottle;
using ludo::server::ludo_ext::ThrottleSettings;

// A new name and address per failure, as a flood of distinct names sends them: every record past the
// capacity evicts the oldest key.
void BM_LoginThrottleFailureWhenFull(benchmark::State& state) {
  ThrottleSettings settings;
  settings.capacity = static_cast<std::size_t>(state.range(0));
  LoginThrottle throttle(settings);
  const auto now = LoginThrottle::Clock::now();
  std::size_t i = 0;
  for (; i < settings.capacity; ++i) throttle.RecordFailure("name" + std::to_string(i), "10.0.0.1", now);
  for (auto _ : state) {
    throttle.RecordFailure("name" + std::to_string(i++), "10.0.0.1", now);
    benchmark::DoNotOptimize(throttle.LockedFor("name0", "10.0.0.1", now));
  }
  state.counters["keys"] = static_cast<double>(throttle.entries());
}
BENCHMARK(BM_LoginThrottleFailureWhenFull)->Arg(1000)->Arg(50000)->Arg(500000);

}  // namespace
