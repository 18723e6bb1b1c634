// The field order of every message body, written once and used by both the encoder and the decoder.
#pragma once

#include "protocol/messages.h"

namespace ludo::protocol::fields {

// Each function lists the fields of one body in wire order; `a` is a writing or reading archive whose
// call operator returns false once a read fails. The encoder passes the message through const_cast:
// the writing archive never modifies it.
// One body a line, read as a table.
// clang-format off
template <typename A> bool Body(A& a, UserVariable& m) { return a(m.name) && a.Tagged(m.value); }
template <typename A> bool Body(A& a, UserInfo& m) { return a(m.id) && a(m.name) && a(m.variables); }
template <typename A> bool Body(A& a, RoomMember& m) { return a(m.user) && a(m.spectator); }
template <typename A> bool Body(A& a, RoomInfo& m) { return a(m.id) && a(m.name) && a(m.max_users) && a(m.members); }

template <typename A> bool Body(A& a, Handshake& m) {
  std::uint32_t magic = kHandshakeMagic;
  return a(magic) && a.Check(magic == kHandshakeMagic) && a(m.version);
}
template <typename A> bool Body(A& a, HandshakeOk& m) { return a(m.version) && a(m.max_frame_bytes) && a(m.idle_timeout_seconds); }
template <typename A> bool Body(A& a, Login& m) { return a(m.zone) && a(m.user_name) && a(m.password) && a(m.params); }
template <typename A> bool Body(A& a, LoginOk& m) { return a(m.zone) && a(m.user); }
template <typename A> bool Body(A&, Logout&) { return true; }
template <typename A> bool Body(A& a, LogoutOk& m) { return a(m.zone); }
template <typename A> bool Body(A& a, JoinRoom& m) { return a(m.name) && a(m.password) && a(m.room_to_leave) && a(m.spectator); }
template <typename A> bool Body(A& a, JoinRoomOk& m) { return a(m.room); }
template <typename A> bool Body(A& a, LeaveRoom& m) { return a(m.room); }
template <typename A> bool Body(A& a, UserEnteredRoom& m) { return a(m.room) && a(m.member); }
template <typename A> bool Body(A& a, UserLeftRoom& m) { return a(m.room) && a(m.user); }
template <typename A> bool Body(A& a, SpectatorToPlayer& m) { return a(m.room); }
template <typename A> bool Body(A& a, SpectatorToPlayerOk& m) { return a(m.room) && a(m.user); }
template <typename A> bool Body(A& a, PlayerToSpectator& m) { return a(m.room) && a(m.user); }
template <typename A> bool Body(A& a, ExtensionRequest& m) { return a(m.command) && a(m.room) && a(m.params); }
template <typename A> bool Body(A& a, ExtensionResponse& m) { return a(m.command) && a(m.room) && a(m.params); }
template <typename A> bool Body(A& a, PublicMessage& m) { return a(m.room) && a(m.text) && a(m.params); }
template <typename A> bool Body(A& a, PublicMessageNotice& m) { return a(m.room) && a(m.sender) && a(m.text) && a(m.params); }
template <typename A> bool Body(A& a, SetUserVariables& m) { return a(m.user) && a(m.variables); }
template <typename A> bool Body(A& a, UserVariablesUpdate& m) { return a(m.user) && a(m.variables); }
template <typename A> bool Body(A&, KeepAlive&) { return true; }
// The refusals and errors share one layout: u16 code, string text.
template <typename A, typename M>
  requires requires(M m) { m.code; m.message; }
bool Body(A& a, M& m) { return a(m.code) && a(m.message); }
template <typename A> bool Body(A& a, Disconnect& m) { return a(m.code) && a(m.reason); }
// clang-format on

}  // namespace ludo::protocol::fields
