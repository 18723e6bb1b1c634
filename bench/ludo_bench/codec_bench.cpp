// Benchmarks of the wire codec: encode plus decode of a 20-key ParamObject inside an extension request frame.
#include <benchmark/benchmark.h>

#include "bench/ludo_bench/alloc_counter.h"
#include "protocol/message_codec.h"

namespace {

using namespace ludo::protocol;

// Twenty keys of the kinds a match message carries: short texts, ints, flags, a double and small arrays.
ParamObject TwentyKeys() {
  ParamObject o;
  // 8 ints, 6 texts, 3 flags, the double and 2 arrays make the 20 keys; the ints run from 7 to
  // 7007.
  for (int i = 0; i < 8; ++i) o.PutInt("int" + std::to_string(i), i * 1000 + 7);
  for (int i = 0; i < 6; ++i) o.PutUtfString("text" + std::to_string(i), "value" + std::to_string(i));
  for (int i = 0; i < 3; ++i) o.PutBool("flag" + std::to_string(i), i % 2 == 0);
  o.PutDouble("time", 12.5);
  o.PutIntArray("tokens", {1, 2, 3, 4});
  o.PutUtfStringArray("names", {"red", "blue"});
  return o;
}

void BM_EncodeDecode20Keys(benchmark::State& state) {
  // Built before the loop, so the cost of making the keys is neither timed nor counted.
  const ExtensionRequest request{"DiceNumber", 12, TwentyKeys()};
  Bytes frame;
  Message decoded;
  // Read after the request is built and before the first pass, so the difference taken at the end
  // covers the loop.
  const auto allocations_before = ludo::bench::AllocationCount();
  for (auto _ : state) {
    frame.clear();
    AppendFrame(frame, request);
    // The decoder takes the payload, which starts at the type byte, so the frame's first four
    // bytes are skipped.
    if (!DecodeMessage(std::span(frame).subspan(4), decoded)) state.SkipWithError("decode failed");
    benchmark::DoNotOptimize(decoded);
  }
  // Each pass clears the frame before appending, so what remains here is the size of one frame,
  // not a sum.
  state.counters["bytes_per_frame"] = static_cast<double>(frame.size());
  // kAvgIterations divides the total by the passes: 600 allocations over 200 passes would show as
  // 3.
  state.counters["allocs_per_op"] = benchmark::Counter(
      static_cast<double>(ludo::bench::AllocationCount() - allocations_before), benchmark::Counter::kAvgIterations);
  state.counters["encode_decode_per_second"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_EncodeDecode20Keys);

// Encodes the same request without decoding it, so the gap to the benchmark above shows roughly
// what decoding costs.
void BM_Encode20Keys(benchmark::State& state) {
  const ExtensionRequest request{"DiceNumber", 12, TwentyKeys()};
  Bytes frame;
  for (auto _ : state) {
    frame.clear();
    AppendFrame(frame, request);
    benchmark::DoNotOptimize(frame.data());
  }
  state.counters["encodes_per_second"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_Encode20Keys);

}  // namespace
