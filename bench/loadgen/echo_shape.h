// The echo request each load connection sends and the answer it must get back: a seq and five fields
// (user, table, action, token, dice), the shape other servers are benchmarked with.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "protocol/byte_writer.h"

namespace ludo::loadgen {

class EchoShape {
 public:
  // The fields of connection `index` (user-000123, table-00030, ...), sent for `room`.
  EchoShape(int index, std::int32_t room);
  // The request frame for seq (length prefix included); valid until the next call.
  const protocol::Bytes& Request(std::int32_t seq);
  // True when payload (a frame without its length prefix) is the server's echo of request seq, byte for byte.
  bool Matches(std::span<const std::uint8_t> payload, std::int32_t seq);
  // Why payload is not the echo of request seq, for the report.
  std::string Mismatch(std::span<const std::uint8_t> payload, std::int32_t seq) const;

 private:
  int index_;
  protocol::Bytes request_, answer_;
  // Where the seq and dice ints sit in each encoding: only they change from one request to the next.
  std::size_t request_seq_ = 0, request_dice_ = 0, answer_seq_ = 0, answer_dice_ = 0;
};

}  // namespace ludo::loadgen
