// Encodes the echo request once and patches only its seq and dice per request; checks answers by bytes.
#include "bench/loadgen/echo_shape.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>

#include "protocol/lobby_names.h"
#include "protocol/message_codec.h"

namespace ludo::loadgen {

namespace pr = protocol;
namespace names = protocol::lobby;

namespace {

// Encodes the echo request and its expected answer once, with two sentinel ints standing in for
// seq and dice, then finds where those ints landed so that later calls overwrite just those bytes.
// Request and Matches patch the buffers kept in the object, so each call replaces the seq the one
// before it left there. Mismatch leaves the buffers alone and decodes the payload to put a
// difference into words.
constexpr std::int32_t kSeqSentinel = 0x7A5B3C1D;
constexpr std::int32_t kDiceSentinel = 0x6E4F2A19;

// Derived from seq, so request and expected answer agree without storing a roll: seq 5 gives 6,
// seq 6 gives 1.
std::int32_t Dice(std::int32_t seq) { return seq % 6 + 1; }

std::string Padded(const char* prefix, int value, int width) {
  char text[32];
  std::snprintf(text, sizeof text, "%s-%0*d", prefix, width, value);
  return text;
}

// Four neighbouring indexes share a table: index 123 gives table-00030 and token 3.
pr::ParamObject Fields(int index, std::int32_t seq, std::int32_t dice) {
  pr::ParamObject p;
  p.PutInt(names::key::kSeq, seq);
  p.PutUtfString("user", Padded("user", index, 6));
  p.PutUtfString("table", Padded("table", index >> 2, 5));
  p.PutUtfString("action", "move");
  p.PutInt("token", index & 3);
  p.PutInt("dice", dice);
  return p;
}

std::array<std::uint8_t, 4> BigEndian(std::int32_t v) {
  const auto u = static_cast<std::uint32_t>(v);
  return {static_cast<std::uint8_t>(u >> 24), static_cast<std::uint8_t>(u >> 16), static_cast<std::uint8_t>(u >> 8),
          static_cast<std::uint8_t>(u)};
}

// Takes the first match, so the sentinel must be in the encoding and no earlier bytes may equal
// it.
std::size_t OffsetOf(const pr::Bytes& bytes, std::int32_t sentinel) {
  const auto b = BigEndian(sentinel);
  return static_cast<std::size_t>(std::search(bytes.begin(), bytes.end(), b.begin(), b.end()) - bytes.begin());
}

void Patch(pr::Bytes& bytes, std::size_t offset, std::int32_t v) {
  const auto b = BigEndian(v);
  std::memcpy(bytes.data() + offset, b.data(), b.size());
}

}  // namespace

EchoShape::EchoShape(int index, std::int32_t room) : index_(index) {
  const pr::ParamObject fields = Fields(index, kSeqSentinel, kDiceSentinel);
  pr::AppendFrame(request_, pr::ExtensionRequest{names::kEcho, room, fields});
  pr::AppendFrame(answer_, pr::ExtensionResponse{names::kEcho, room, fields});
  answer_.erase(answer_.begin(), answer_.begin() + 4);  // answers are compared without their length prefix
  request_seq_ = OffsetOf(request_, kSeqSentinel);
  request_dice_ = OffsetOf(request_, kDiceSentinel);
  // Searched after the erase, so these offsets count from the payload's first byte.
  answer_seq_ = OffsetOf(answer_, kSeqSentinel);
  answer_dice_ = OffsetOf(answer_, kDiceSentinel);
}

const pr::Bytes& EchoShape::Request(std::int32_t seq) {
  Patch(request_, request_seq_, seq);
  Patch(request_, request_dice_, Dice(seq));
  return request_;
}

bool EchoShape::Matches(std::span<const std::uint8_t> payload, std::int32_t seq) {
  Patch(answer_, answer_seq_, seq);
  Patch(answer_, answer_dice_, Dice(seq));
  // The sizes are compared first because std::equal reads as many bytes from answer_ as payload
  // holds.
  return payload.size() == answer_.size() && std::equal(payload.begin(), payload.end(), answer_.begin());
}

std::string EchoShape::Mismatch(std::span<const std::uint8_t> payload, std::int32_t seq) const {
  pr::Message m;
  const auto* r = pr::DecodeMessage(payload, m) ? std::get_if<pr::ExtensionResponse>(&m) : nullptr;
  if (!r) return "an answer that does not decode as an extension response";
  if (r->command != names::kEcho) return "a \"" + r->command + "\" answer to an echo request";
  const auto got = r->params.TryGetInt(names::key::kSeq);
  if (!got) return "an echo answer without a seq where " + std::to_string(seq) + " was expected";
  if (*got != seq) return "seq " + std::to_string(*got) + " where " + std::to_string(seq) + " was expected";
  if (r->params != Fields(index_, seq, Dice(seq)))
    return "an echo answer to seq " + std::to_string(seq) + " with other fields";
  // Command and fields agree by now, so the bytes differ elsewhere, for instance in the room.
  return "an echo answer to seq " + std::to_string(seq) + " encoded otherwise";
}

}  // namespace ludo::loadgen
