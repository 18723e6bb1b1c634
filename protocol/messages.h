// One struct per wire message of the catalogue (protocol/message_type.h) and the Message variant holding any of them.
#pragma once

#include <string>
#include <variant>
#include <vector>

#include "protocol/message_type.h"
#include "protocol/param_object.h"

namespace ludo::protocol {

// Plain data for everything the codec carries: small records nest from variable to user to member
// to room, and the message structs embed them. Each message ties itself to its wire type through
// kType, which the encoder writes and the decoder compares. The wire order comes from the Body
// functions in message_fields.h, not from the declarations here, so a new field must be added
// there too. A new message also needs a MessageType value, a place in the Message variant and a
// line in MessageTypeName.
struct UserVariable {
  std::string name;
  Value value;
  bool operator==(const UserVariable&) const = default;
};

struct UserInfo {
  std::int32_t id = 0;
  std::string name;
  std::vector<UserVariable> variables;
  bool operator==(const UserInfo&) const = default;
};

// SpectatorToPlayerOk and PlayerToSpectator carry only ids, so whoever keeps a member must update
// this flag itself.
struct RoomMember {
  UserInfo user;
  bool spectator = false;
  bool operator==(const RoomMember&) const = default;
};

struct RoomInfo {
  std::int32_t id = 0;
  std::string name;
  // Decoding does not compare this with the number of members.
  std::int32_t max_users = 0;
  std::vector<RoomMember> members;
  bool operator==(const RoomInfo&) const = default;
};

// The catalogue keeps one message a line.
// clang-format off
#define LUDO_MESSAGE(Name)                                        \
  static constexpr MessageType kType = MessageType::k##Name;      \
  bool operator==(const Name&) const = default

// The magic is not a field: Body writes the constant and checks it on reading. Any version
// decodes, so comparing it is left to the receiver. The payload is 1 + 4 + 2 = 7 bytes, the whole
// frame 11.
struct Handshake { std::uint16_t version = kProtocolVersion; LUDO_MESSAGE(Handshake); };
struct HandshakeOk {
  std::uint16_t version = kProtocolVersion;
  std::uint32_t max_frame_bytes = kDefaultMaxFrameBytes;
  std::uint32_t idle_timeout_seconds = 0;
  LUDO_MESSAGE(HandshakeOk);
};
struct Login { std::string zone, user_name, password; ParamObject params; LUDO_MESSAGE(Login); };
struct LoginOk { std::string zone; UserInfo user; LUDO_MESSAGE(LoginOk); };
// The shared Body template accepts a struct by its members code and message, so renaming either
// one here breaks the build.
struct LoginError { ErrorCode code = ErrorCode::kNone; std::string message; LUDO_MESSAGE(LoginError); };
struct Logout { LUDO_MESSAGE(Logout); };
struct LogoutOk { std::string zone; LUDO_MESSAGE(LogoutOk); };
struct JoinRoom {
  std::string name, password;
  // The default of -1 leaves no room; 0 would be sent as an ordinary room id.
  std::int32_t room_to_leave = kNoRoom;
  bool spectator = false;
  LUDO_MESSAGE(JoinRoom);
};
struct JoinRoomOk { RoomInfo room; LUDO_MESSAGE(JoinRoomOk); };
struct JoinRoomError { ErrorCode code = ErrorCode::kNone; std::string message; LUDO_MESSAGE(JoinRoomError); };
struct LeaveRoom { std::int32_t room = kNoRoom; LUDO_MESSAGE(LeaveRoom); };
struct UserEnteredRoom { std::int32_t room = kNoRoom; RoomMember member; LUDO_MESSAGE(UserEnteredRoom); };
// Has the same layout as SpectatorToPlayerOk and PlayerToSpectator, 1 + 4 + 4 = 9 bytes of
// payload, so only the type byte tells them apart.
struct UserLeftRoom { std::int32_t room = kNoRoom; std::int32_t user = 0; LUDO_MESSAGE(UserLeftRoom); };
struct SpectatorToPlayer { std::int32_t room = kNoRoom; LUDO_MESSAGE(SpectatorToPlayer); };
struct SpectatorToPlayerOk { std::int32_t room = kNoRoom; std::int32_t user = 0; LUDO_MESSAGE(SpectatorToPlayerOk); };
struct SpectatorToPlayerError { ErrorCode code = ErrorCode::kNone; std::string message; LUDO_MESSAGE(SpectatorToPlayerError); };
struct PlayerToSpectator { std::int32_t room = kNoRoom; std::int32_t user = 0; LUDO_MESSAGE(PlayerToSpectator); };
struct ExtensionRequest { std::string command; std::int32_t room = kNoRoom; ParamObject params; LUDO_MESSAGE(ExtensionRequest); };
struct ExtensionResponse { std::string command; std::int32_t room = kNoRoom; ParamObject params; LUDO_MESSAGE(ExtensionResponse); };
struct PublicMessage { std::int32_t room = kNoRoom; std::string text; ParamObject params; LUDO_MESSAGE(PublicMessage); };
struct PublicMessageNotice {
  std::int32_t room = kNoRoom;
  std::int32_t sender = 0;
  std::string text;
  ParamObject params;
  LUDO_MESSAGE(PublicMessageNotice);
};
struct SetUserVariables { std::int32_t user = 0; std::vector<UserVariable> variables; LUDO_MESSAGE(SetUserVariables); };
struct UserVariablesUpdate { std::int32_t user = 0; std::vector<UserVariable> variables; LUDO_MESSAGE(UserVariablesUpdate); };
struct KeepAlive { LUDO_MESSAGE(KeepAlive); };
struct Error { ErrorCode code = ErrorCode::kNone; std::string message; LUDO_MESSAGE(Error); };
// Names its text reason, not message, and therefore has a Body of its own, though the layout
// matches Error.
struct Disconnect { ErrorCode code = ErrorCode::kNone; std::string reason; LUDO_MESSAGE(Disconnect); };

#undef LUDO_MESSAGE
// clang-format on

using Message =
    std::variant<Handshake, HandshakeOk, Login, LoginOk, LoginError, Logout, LogoutOk, JoinRoom, JoinRoomOk,
                 JoinRoomError, LeaveRoom, UserEnteredRoom, UserLeftRoom, SpectatorToPlayer, SpectatorToPlayerOk,
                 SpectatorToPlayerError, PlayerToSpectator, ExtensionRequest, ExtensionResponse, PublicMessage,
                 PublicMessageNotice, SetUserVariables, UserVariablesUpdate, KeepAlive, Error, Disconnect>;

// Every alternative must define kType for this to compile; decay_t strips the const reference so
// that the constant can be named through the type.
inline MessageType TypeOf(const Message& m) {
  return std::visit([](const auto& v) { return std::decay_t<decltype(v)>::kType; }, m);
}

}  // namespace ludo::protocol
