// Benchmarks of decoding the largest frames a client may send: the worst the decode limits allow, and many keys.
#include <benchmark/benchmark.h>

#include <string>

#include "protocol/message_codec.h"

namespace {

using namespace ludo::protocol;

constexpr std::size_t kFrameBytes = 1024 * 1024;

// Distinct keys of eight bytes that share length, first, middle and last byte: the cheap fingerprint of
// every one is the same, so each new key takes the slow path of the duplicate check.
std::string CollidingKey(std::size_t i) {
  std::string key = "k0000m0z";
  for (std::size_t at : {1, 2, 3, 5, 6}) {
    key[at] = static_cast<char>('a' + i % 26);
    i /= 26;
  }
  return key;
}

enum class Fill { kEmptyStrings, kBools, kInts };

// An ExtensionRequest payload (type byte and body) of about kFrameBytes: an object of `entries` colliding
// keys whose values are arrays of one kind, sized so that the frame is full.
Bytes ObjectPayload(std::size_t entries, Fill fill) {
  const std::size_t element_bytes = fill == Fill::kBools ? 1 : 4;
  const std::size_t per_entry = (kFrameBytes - 64) / entries;
  const std::size_t elements = per_entry > 17 ? (per_entry - 17) / element_bytes : 0;
  Bytes payload;
  ByteWriter w(payload);
  w.U8(static_cast<std::uint8_t>(MessageType::kExtensionRequest));
  w.String("echo");
  w.I32(kNoRoom);
  w.U32(static_cast<std::uint32_t>(entries));
  for (std::size_t i = 0; i < entries; ++i) {
    w.String(CollidingKey(i));
    if (elements == 0) {
      w.U8(static_cast<std::uint8_t>(ValueType::kBool));
      w.Bool(true);
      continue;
    }
    const ValueType tag = fill == Fill::kBools  ? ValueType::kBoolArray
                          : fill == Fill::kInts ? ValueType::kIntArray
                                                : ValueType::kUtfStringArray;
    w.U8(static_cast<std::uint8_t>(tag));
    w.U32(static_cast<std::uint32_t>(elements));
    for (std::size_t e = 0; e < elements; ++e) {
      if (fill == Fill::kBools) w.Bool(true);
      else w.U32(0);  // an empty string or the int 0
    }
  }
  return payload;
}

void DecodeEachTime(benchmark::State& state, const Bytes& payload, const DecodeLimits& limits) {
  for (auto _ : state) {
    // A fresh message each time, as the server releases one decoded from a large frame.
    Message decoded;
    std::string error;
    if (!DecodeMessage(payload, decoded, &error, limits)) state.SkipWithError(error.c_str());
    benchmark::DoNotOptimize(decoded);
  }
  state.counters["frame_bytes"] = static_cast<double>(payload.size());
  state.counters["frames_per_second"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

// The worst 1 MiB frames within the default limits: the most entries an object may have, all with one
// fingerprint, carrying the frame's remaining bytes as arrays (empty strings grow most when decoded).
void BM_DecodeWorstFrameWithinLimits(benchmark::State& state) {
  const DecodeLimits limits;
  const auto fill = static_cast<Fill>(state.range(0));
  DecodeEachTime(state, ObjectPayload(limits.max_object_entries, fill), limits);
  state.SetLabel(fill == Fill::kEmptyStrings ? "string arrays" : fill == Fill::kBools ? "bool arrays" : "int arrays");
}
BENCHMARK(BM_DecodeWorstFrameWithinLimits)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

// One 1 MiB-class frame of N distinct keys with bool values and the entry limit lifted: the duplicate check
// costs the same per key whatever N is, so the time grows in step with N.
void BM_DecodeManyKeys(benchmark::State& state) {
  DecodeLimits limits;
  limits.max_object_entries = 1000000;
  const auto keys = static_cast<std::size_t>(state.range(0));
  DecodeEachTime(state, ObjectPayload(keys, Fill::kBools), limits);
  state.counters["seconds_per_key"] = benchmark::Counter(static_cast<double>(state.iterations() * keys),
                                                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_DecodeManyKeys)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace
