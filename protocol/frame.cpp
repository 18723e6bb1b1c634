// Frame splitting and the buffer that collects partial frames.
#include "protocol/frame.h"

namespace ludo::protocol {

// Cuts a byte stream into frames, each a four-byte big-endian length followed by that many payload
// bytes. Append collects received bytes and Next moves a read offset past each whole frame.
// Payloads are views into the buffer, so they hold only until the next Append, which may move or
// drop bytes.
FrameStatus SplitFrame(std::span<const std::uint8_t> data, std::uint32_t max_payload,
                       std::span<const std::uint8_t>& payload, std::size_t& consumed) {
  if (data.size() < 4) return FrameStatus::kNeedMore;
  const std::uint32_t n =
      (std::uint32_t{data[0]} << 24) | (std::uint32_t{data[1]} << 16) | (std::uint32_t{data[2]} << 8) | data[3];
  // A zero length is refused with the same status as an oversized one.
  if (n == 0 || n > max_payload) return FrameStatus::kTooLarge;
  if (data.size() - 4 < n) return FrameStatus::kNeedMore;
  payload = data.subspan(4, n);
  consumed = 4 + static_cast<std::size_t>(n);
  return FrameStatus::kFrame;
}

void FrameBuffer::Append(const std::uint8_t* data, std::size_t n) {
  if (read_ > 0 && read_ == bytes_.size()) {
    bytes_.clear();
    // Read bytes are dropped only when none are left over or they exceed 64 KiB and half the
    // buffer, which keeps the moving of bytes rare.
    read_ = 0;
  } else if (read_ > 64 * 1024 && read_ * 2 > bytes_.size()) {
    bytes_.erase(bytes_.begin(), bytes_.begin() + static_cast<std::ptrdiff_t>(read_));
    read_ = 0;
  }
  bytes_.insert(bytes_.end(), data, data + n);
}

FrameStatus FrameBuffer::Next(std::span<const std::uint8_t>& payload) {
  std::size_t consumed = 0;
  const auto status = SplitFrame(std::span(bytes_).subspan(read_), max_payload_, payload, consumed);
  // On any other status the offset stays, so a partial frame is tried again after more bytes
  // arrive.
  if (status == FrameStatus::kFrame) read_ += consumed;
  return status;
}

}  // namespace ludo::protocol
