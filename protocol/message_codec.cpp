// Message decoding: the reading archive and the dispatch from a type byte to its message struct.
#include "protocol/message_codec.h"

#include <utility>

#include "protocol/byte_reader.h"

namespace ludo::protocol {
namespace {

// Turns a payload into a typed Message: the first byte picks the alternative, then that struct's
// fields::Body pulls its fields from a ByteReader through this archive. Each call reports success,
// so the && chains in Body stop at the first failed read. DecodeMessage turns the outcome into one
// error text. Encoding only finds the held type and forwards to the AppendFrame template.
class ReadArchive {
 public:
  explicit ReadArchive(ByteReader& r) : r_(r) {}
  bool operator()(std::string& v) { return r_.String(v); }
  bool operator()(std::int32_t& v) { return r_.I32(v); }
  bool operator()(std::uint32_t& v) { return r_.U32(v); }
  bool operator()(std::uint16_t& v) { return r_.U16(v); }
  bool operator()(bool& v) { return r_.Bool(v); }
  // Accepts any 16-bit code, listed in ErrorCode or not, and keeps its number, so a switch over a
  // received code needs a fallback.
  bool operator()(ErrorCode& v) {
    std::uint16_t raw;
    if (!r_.U16(raw)) return false;
    v = static_cast<ErrorCode>(raw);
    return true;
  }
  bool operator()(ParamObject& v) { return DecodeParamObject(r_, v); }
  bool Tagged(Value& v) { return DecodeTaggedValue(r_, v); }
  template <typename T>
  requires std::is_class_v<T>
  bool operator()(T& v) { return fields::Body(*this, v); }
  template <typename T>
  bool operator()(std::vector<T>& v) {
    // The minimum comes from a user variable with an empty name: 4 bytes of name length plus 1
    // type byte. The count is the sender's, so it is checked before reserve uses it.
    std::uint32_t n;
    // Every element of a list (user variable, member) takes at least five bytes.
    if (!r_.ElementCount(n, 5)) return false;
    v.clear();
    v.reserve(n);
    for (std::uint32_t i = 0; i < n; ++i) {
      if (!(*this)(v.emplace_back())) return false;
    }
    return true;
  }
  bool Check(bool ok) { return ok || r_.Fail(); }

 private:
  ByteReader& r_;
};

// Walks the alternatives in variant order: 0x10 passes Handshake and HandshakeOk and matches Login
// at I = 2. known stays false only when no kType matches, which separates an unknown type from a
// body that fails.
template <std::size_t I = 0>
bool DecodeAlternative(std::uint8_t type, ByteReader& r, Message& out, bool& known) {
  if constexpr (I < std::variant_size_v<Message>) {
    using M = std::variant_alternative_t<I, Message>;
    if (type != static_cast<std::uint8_t>(M::kType)) return DecodeAlternative<I + 1>(type, r, out, known);
    known = true;
    // Decoding into a message of the same type reuses its buffers (a receive loop keeps one Message).
    M& m = out.index() == I ? std::get<I>(out) : out.emplace<I>();
    ReadArchive a(r);
    return fields::Body(a, m);
  } else {
    return false;
  }
}

}  // namespace

void AppendFrame(Bytes& out, const Message& message) {
  // The lambda passes a concrete struct, which the template matches exactly, so this does not call
  // itself.
  std::visit([&out](const auto& m) { AppendFrame(out, m); }, message);
}

Bytes EncodeFrame(const Message& message) {
  Bytes out;
  AppendFrame(out, message);
  return out;
}

bool DecodeMessage(std::span<const std::uint8_t> payload, Message& out, std::string* error,
                   const DecodeLimits& limits) {
  auto fail = [error](std::string why) {
    if (error) *error = std::move(why);
    return false;
  };
  if (payload.empty()) return fail("empty frame");
  ByteReader r(payload.subspan(1), limits);
  bool known = false;
  const bool ok = DecodeAlternative(payload[0], r, out, known);
  if (!known) return fail("unknown message type");
  // Exceeded limits are tested before ok, or the general malformed text would hide them.
  if (r.failure() == ReadFailure::kTooManyEntries)
    return fail("an object with more than " + std::to_string(limits.max_object_entries) + " entries");
  if (r.failure() == ReadFailure::kTooManyElements)
    return fail("an array or list with more than " + std::to_string(limits.max_array_elements) + " elements");
  if (!ok) return fail("malformed message body");
  // Logout reads no body, so the payload 13 00 leaves one byte over and is refused, although out
  // already holds a Logout.
  if (!r.AtEnd()) return fail("trailing bytes after message body");
  return true;
}

// The views point at string literals and so stay valid; a value missing from the list gives
// "Unknown".
std::string_view MessageTypeName(MessageType type) {
  switch (type) {
#define LUDO_NAME(N) \
  case MessageType::k##N: return #N;
    LUDO_NAME(Handshake)
    LUDO_NAME(HandshakeOk) LUDO_NAME(Login) LUDO_NAME(LoginOk) LUDO_NAME(LoginError) LUDO_NAME(Logout)
        LUDO_NAME(LogoutOk) LUDO_NAME(JoinRoom) LUDO_NAME(JoinRoomOk) LUDO_NAME(JoinRoomError) LUDO_NAME(LeaveRoom)
            LUDO_NAME(UserEnteredRoom) LUDO_NAME(UserLeftRoom) LUDO_NAME(SpectatorToPlayer)
                LUDO_NAME(SpectatorToPlayerOk) LUDO_NAME(SpectatorToPlayerError) LUDO_NAME(PlayerToSpectator)
                    LUDO_NAME(ExtensionRequest) LUDO_NAME(ExtensionResponse) LUDO_NAME(PublicMessage)
                        LUDO_NAME(PublicMessageNotice) LUDO_NAME(SetUserVariables) LUDO_NAME(UserVariablesUpdate)
                            LUDO_NAME(KeepAlive) LUDO_NAME(Error) LUDO_NAME(Disconnect)
#undef LUDO_NAME
  }
  return "Unknown";
}

}  // namespace ludo::protocol
