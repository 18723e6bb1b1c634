// Frames: splitting a byte stream, partial frames and the size limit.
#include "protocol/frame.h"

#include <gtest/gtest.h>

#include "protocol/message_codec.h"

namespace ludo::protocol {
namespace {

// Exercises the step from a raw byte stream to whole messages. FrameBuffer gathers bytes and hands
// out a payload once a frame is complete, SplitFrame does the same split on a plain byte sequence,
// and DecodeMessage turns a payload into a message or refuses it with a reason.
TEST(FrameTest, BytesFedOneAtATimeGiveEveryFrameOnceInOrder) {
  Bytes stream;
  AppendFrame(stream, ExtensionRequest{"ping", kNoRoom, {}});
  AppendFrame(stream, KeepAlive{});
  FrameBuffer buffer;
  std::vector<MessageType> seen;
  for (std::uint8_t byte : stream) {
    buffer.Append(&byte, 1);
    std::span<const std::uint8_t> payload;
    while (buffer.Next(payload) == FrameStatus::kFrame) {
      Message m;
      ASSERT_TRUE(DecodeMessage(payload, m));
      seen.push_back(TypeOf(m));
    }
  }
  EXPECT_EQ(seen, (std::vector<MessageType>{MessageType::kExtensionRequest, MessageType::kKeepAlive}));
  EXPECT_TRUE(buffer.Empty());
}

TEST(FrameTest, LengthAboveTheLimitOrZeroIsRefusedBeforeThePayloadArrives) {
  std::span<const std::uint8_t> payload;
  std::size_t consumed = 0;
  // The length is big-endian: 0x00100001 is 1048577. Only these four bytes are given, so the
  // refusal rests on the length alone.
  const Bytes too_large = {0x00, 0x10, 0x00, 0x01};  // 1 MiB + 1
  EXPECT_EQ(SplitFrame(too_large, kDefaultMaxFrameBytes, payload, consumed), FrameStatus::kTooLarge);
  const Bytes at_limit = {0x00, 0x10, 0x00, 0x00};
  EXPECT_EQ(SplitFrame(at_limit, kDefaultMaxFrameBytes, payload, consumed), FrameStatus::kNeedMore);
  // A zero length shares the kTooLarge status; waiting for more bytes would not help, as a payload
  // needs at least its type byte.
  const Bytes empty = {0, 0, 0, 0};
  EXPECT_EQ(SplitFrame(empty, kDefaultMaxFrameBytes, payload, consumed), FrameStatus::kTooLarge);
}

TEST(FrameTest, DecodeRefusesUnknownTypesAndTrailingBytes) {
  std::string error;
  Message m;
  const Bytes unknown = {0x7F};
  EXPECT_FALSE(DecodeMessage(unknown, m, &error));
  EXPECT_EQ(error, "unknown message type");
  // The first byte is a complete message by itself, so the second is left over.
  const Bytes trailing = {0x50, 0x00};
  EXPECT_FALSE(DecodeMessage(trailing, m, &error));
  EXPECT_EQ(error, "trailing bytes after message body");
  const Bytes bad_magic = {0x01, 'L', 'U', 'D', 'X', 0, 1};
  EXPECT_FALSE(DecodeMessage(bad_magic, m, &error));
}

}  // namespace
}  // namespace ludo::protocol
