// The counts a received frame may hold beyond its byte length; past them the frame is malformed.
#pragma once

#include <cstdint>

namespace ludo::protocol {

// A count fits in its frame's bytes long before it is useful: a 1 MiB frame could otherwise carry
// 100,000 object entries or 262,144 empty strings, each many times larger decoded than on the wire.
struct DecodeLimits {
  // Entries of one ParamObject.
  std::uint32_t max_object_entries = 1024;
  // Elements of one array value, and of one list in a message body (user variables, room members).
  std::uint32_t max_array_elements = 65536;
};

// Why a ByteReader failed; the decoder names it in its error text.
enum class ReadFailure : std::uint8_t { kNone, kMalformed, kTooManyEntries, kTooManyElements };

}  // namespace ludo::protocol
