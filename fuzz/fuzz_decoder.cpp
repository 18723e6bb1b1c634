// libFuzzer target: any bytes fed to the frame splitter and message decoder must fail cleanly or round-trip.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "protocol/frame.h"
#include "protocol/message_codec.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace ludo::protocol;
  // The input as a stream of frames, as the server reads it.
  FrameBuffer frames(64 * 1024);
  frames.Append(data, size);
  std::span<const std::uint8_t> payload;
  while (frames.Next(payload) == FrameStatus::kFrame) {
    Message message;
    if (!DecodeMessage(payload, message)) continue;
    // Whatever decodes must encode to a frame that decodes and encodes to the same bytes (compared as
    // bytes, since a NaN double never equals itself).
    const Bytes again = EncodeFrame(message);
    Message round;
    if (!DecodeMessage(std::span(again).subspan(4), round) || EncodeFrame(round) != again) std::abort();
  }
  // The input as one payload without a length prefix.
  Message message;
  (void)DecodeMessage(std::span(data, size), message);
  return 0;
}
