// Users, rooms and notifications as the game-server client object presents them to the connection manager.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "protocol/messages.h"

namespace ludo::gameclient {

struct User {
  std::int32_t id = 0;
  std::string name;
  bool is_me = false;
  std::vector<protocol::UserVariable> variables;

  // The variable of that name, or nullptr.
  const protocol::Value* GetVariable(std::string_view key) const;
  bool ContainsVariable(std::string_view key) const { return GetVariable(key) != nullptr; }
};

struct Room {
  struct Member {
    std::shared_ptr<User> user;
    bool spectator = false;
  };
  std::int32_t id = 0;
  std::string name;
  std::int32_t max_users = 0;
  std::vector<Member> members;

  std::shared_ptr<User> FindUser(std::int32_t user_id) const;
  std::shared_ptr<User> FindUserByName(std::string_view user_name) const;
  bool IsSpectator(std::int32_t user_id) const;
};

// Kinds of notification a listener can be added for.
enum class EventKind {
  kConnection,              // success; text: error message when it failed
  kConnectionLost,          // text: reason ("manual" after Disconnect, else the server's or the socket's reason);
                            // code: the server's Disconnect code when it said goodbye (kReplaced, ...)
  kLogin,                   // user: own user; zone
  kLoginError,              // text, code
  kLogout,                  // zone: the zone that was left
  kRoomJoin,                // room
  kRoomJoinError,           // text, code
  kUserEnterRoom,           // user, room
  kUserExitRoom,            // user, room (also for the own user after LeaveRoom)
  kSpectatorToPlayer,       // user, room
  kSpectatorToPlayerError,  // text, code
  kPlayerToSpectator,       // user, room
  kExtensionResponse,       // text: command; params; room (nullptr for zone level)
  kPublicMessage,           // user: sender; text; params; room
  kUserVariablesUpdate,     // user; changed_variables
  kError,                   // text, code: the server refused the last request
};
inline constexpr int kEventKindCount = static_cast<int>(EventKind::kError) + 1;

// One notification; which fields are filled depends on the kind (see EventKind).
struct Event {
  EventKind kind = EventKind::kConnection;
  std::uint64_t connection = 0;  // the connection attempt it belongs to (GameClient::connection())
  bool success = false;
  std::string text;
  protocol::ErrorCode code = protocol::ErrorCode::kNone;
  std::string zone;
  std::shared_ptr<User> user;
  std::shared_ptr<Room> room;
  protocol::ParamObject params;
  std::vector<std::string> changed_variables;
};

}  // namespace ludo::gameclient
