// Strict UTF-8 validation with a fast path for runs of ASCII.
#include "protocol/utf8.h"

#include <cstdint>
#include <cstring>

namespace ludo::protocol {

bool IsValidUtf8Text(std::string_view text) {
  const auto* start = reinterpret_cast<const unsigned char*>(text.data());
  const auto* p = start;
  const auto* end = start + text.size();
  while (p < end) {
    // Eight ASCII bytes at a time: none has its top bit set.
    while (end - p >= 8) {
      std::uint64_t chunk;
      std::memcpy(&chunk, p, 8);
      if (chunk & 0x8080808080808080ull) break;
      p += 8;
    }
    if (p >= end) break;
    std::size_t i = static_cast<std::size_t>(p - start);
    if (!DecodeUtf8(text, i)) return false;
    p = start + i;
  }
  return true;
}

}  // namespace ludo::protocol
