// Splitting a byte stream into length-prefixed frames, with a limit on the payload size.
#pragma once

#include <cstdint>
#include <span>

#include "protocol/byte_writer.h"

namespace ludo::protocol {

enum class FrameStatus {
  kFrame,     // payload holds one complete frame; consumed bytes were used
  kNeedMore,  // the data ends inside a frame
  kTooLarge,  // the length prefix is above the limit (or zero): the stream cannot be resynchronised
};

// Looks at the start of data for one frame: u32 big-endian payload length, then the payload.
FrameStatus SplitFrame(std::span<const std::uint8_t> data, std::uint32_t max_payload,
                       std::span<const std::uint8_t>& payload, std::size_t& consumed);

// Collects received bytes and hands out complete frames in order.
class FrameBuffer {
 public:
  explicit FrameBuffer(std::uint32_t max_payload = 1024 * 1024) : max_payload_(max_payload) {}
  void Append(const std::uint8_t* data, std::size_t n);
  // The next complete frame; its payload stays valid until the next Append or Next.
  FrameStatus Next(std::span<const std::uint8_t>& payload);
  bool Empty() const { return read_ == bytes_.size(); }

 private:
  std::uint32_t max_payload_;
  Bytes bytes_;
  std::size_t read_ = 0;
};

}  // namespace ludo::protocol
