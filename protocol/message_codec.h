// Encodes messages into length-prefixed frames and decodes a frame's payload back into a Message.
#pragma once

#include <span>
#include <string>

#include "protocol/byte_writer.h"
#include "protocol/decode_limits.h"
#include "protocol/messages.h"

namespace ludo::protocol {

// Appends one frame (u32 payload length, u8 message type, body) to out.
void AppendFrame(Bytes& out, const Message& message);
template <typename M>
void AppendFrame(Bytes& out, const M& message);

Bytes EncodeFrame(const Message& message);

// Decodes a payload (type byte and body, without the length prefix). On failure error names the problem;
// trailing bytes after a complete body and counts above the limits are failures too.
[[nodiscard]] bool DecodeMessage(std::span<const std::uint8_t> payload, Message& out, std::string* error = nullptr,
                                 const DecodeLimits& limits = {});

}  // namespace ludo::protocol

#include "protocol/message_codec_impl.h"
