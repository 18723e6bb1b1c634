// The catalogue of every wire message, grouped by phase of the session; byte layouts in docs/protocol.md.
#pragma once

#include <cstdint>
#include <string_view>

namespace ludo::protocol {

// Version spoken by this build; both peers must speak the same one (the handshake refuses others).
inline constexpr std::uint16_t kProtocolVersion = 1;
// First four bytes of the Handshake body: "LUDO".
inline constexpr std::uint32_t kHandshakeMagic = 0x4C55444F;
// Default largest frame payload accepted, in bytes.
inline constexpr std::uint32_t kDefaultMaxFrameBytes = 1024 * 1024;
// Room id meaning "no room": zone-level requests and responses, and "leave no room" when joining.
inline constexpr std::int32_t kNoRoom = -1;

// C = client to server, S = server to client.
enum class MessageType : std::uint8_t {
  // Handshake: the first frame of each direction.
  kHandshake = 0x01,    // C: magic, protocol version
  kHandshakeOk = 0x02,  // S: version accepted; the server's frame limit and idle time-out
  // Zone login and logout.
  kLogin = 0x10,       // C: zone, user name, password, parameters
  kLoginOk = 0x11,     // S: zone and the user the connection is now
  kLoginError = 0x12,  // S: refusal code and text
  kLogout = 0x13,      // C: leave the zone (and every room)
  kLogoutOk = 0x14,    // S: the zone that was left
  // Rooms.
  kJoinRoom = 0x20,                // C: room name, password, room to leave, spectator flag
  kJoinRoomOk = 0x21,              // S: the joined room with its members
  kJoinRoomError = 0x22,           // S: refusal code and text
  kLeaveRoom = 0x23,               // C: room id
  kUserEnteredRoom = 0x24,         // S: room id and the member that entered
  kUserLeftRoom = 0x25,            // S: room id and the user that left (also the own user after LeaveRoom)
  kSpectatorToPlayer = 0x26,       // C: room id
  kSpectatorToPlayerOk = 0x27,     // S: room id and the user that became a player (to every member)
  kSpectatorToPlayerError = 0x28,  // S: refusal code and text
  kPlayerToSpectator = 0x29,       // S: room id and the user that became a spectator (to every member)
  // Extensions.
  kExtensionRequest = 0x30,   // C: command, room id or kNoRoom, parameters
  kExtensionResponse = 0x31,  // S: command, room id or kNoRoom, parameters
  // Messages and user variables.
  kPublicMessage = 0x40,        // C: room id, text, parameters
  kPublicMessageNotice = 0x41,  // S: room id, sender id, text, parameters (to every member, sender included)
  kSetUserVariables = 0x42,     // C: user id (must be the own user), variables
  kUserVariablesUpdate = 0x43,  // S: user id and the variables that changed
  // Keep-alive and errors.
  kKeepAlive = 0x50,   // C/S: no body; any frame counts as activity
  kError = 0x60,       // S: code and text about the last frame; the connection stays open
  kDisconnect = 0x61,  // S: code and reason; the server closes the connection after it
};

// Codes of Error, LoginError, JoinRoomError, SpectatorToPlayerError and Disconnect.
enum class ErrorCode : std::uint16_t {
  kNone = 0,
  kMalformedFrame = 1,      // a frame that does not decode
  kFrameTooLarge = 2,       // the length prefix is above the limit
  kVersionMismatch = 3,     // the handshake names another protocol version
  kNotLoggedIn = 4,         // the request needs a zone login first
  kForbidden = 5,           // the user may not do this (guest, another user's variables)
  kUnknownCommand = 6,      // no extension handler has that command
  kRateLimited = 7,         // too many frames per second
  kServerFull = 8,          // connection cap reached
  kUnknownZone = 9,         // no zone of that name
  kBadCredentials = 10,     // zone login refused
  kRoomNotFound = 11,       // no room of that name or id
  kRoomFull = 12,           // no free seat
  kAlreadyJoined = 13,      // the user is in that room already
  kUnexpectedMessage = 14,  // a message that is not valid in the connection's state
  kIdleTimeout = 15,        // nothing received for too long
  kShutdown = 16,           // the server is stopping
  kReplaced = 17,           // the same member logged in on another connection
  kAlreadyLoggedIn = 18,    // a zone login on a connection that is logged in
  kInvalidRequest = 19,     // a well-formed request with unusable arguments
  kServerError = 20,        // the server failed while handling the request; other requests go on
};

std::string_view MessageTypeName(MessageType type);

}  // namespace ludo::protocol
