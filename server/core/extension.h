// The extension API: command tables, the request handed to a handler, and the zone and room hooks.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "protocol/message_type.h"
#include "protocol/param_object.h"

namespace ludo::protocol {
struct UserVariable;
}

namespace ludo::server {

class GameServer;
struct User;
struct Room;

// Who may call a command: guests (the zone login with an empty name) reach only kGuest commands.
enum class Access { kGuest, kMember };

// One extension request as a handler sees it. Handlers run on the io thread serving the caller (and its
// rooms: docs/threads.md); one that answers later (after a timer, a worker job or a busy store) keeps a
// PendingRequest (server/core/pending_request.h), which runs the later step on the caller's thread only
// while the same user is still on the same open connection.
struct Request {
  GameServer& server;
  std::shared_ptr<User> user;
  std::shared_ptr<Room> room;  // null for a zone-level request
  std::string command;
  protocol::ParamObject params;

  // Sends an extension response with this request's command and room to the caller.
  void Reply(const protocol::ParamObject& response) const;
};

using CommandHandler = std::function<void(Request&)>;

class CommandTable {
 public:
  struct Command {
    Access access;
    CommandHandler handler;
  };
  void Add(const std::string& name, Access access, CommandHandler handler) {
    commands_[name] = Command{access, std::move(handler)};
  }
  const Command* Find(const std::string& name) const {
    auto it = commands_.find(name);
    return it == commands_.end() ? nullptr : &it->second;
  }

 private:
  std::unordered_map<std::string, Command> commands_;
};

struct LoginRequest {
  std::string zone;
  std::string user_name;
  std::string password;
  protocol::ParamObject params;
};

struct LoginDecision {
  bool accepted = false;
  protocol::ErrorCode code = protocol::ErrorCode::kNone;
  std::string message;    // refusal text
  std::string user_name;  // accepted: the name to use (empty = a generated guest name)
  bool guest = true;
  std::int64_t member_id = 0;
  protocol::ParamObject properties;  // accepted: the new user's first properties (extension data)
};

// A zone's extension: its zone-level commands, how it admits zone logins, and what happens on logout.
class ZoneExtension {
 public:
  virtual ~ZoneExtension() = default;
  // Decides a zone login; may answer at once or later on the caller's io thread. The default admits only
  // guests.
  virtual void Authenticate(GameServer& server, const LoginRequest& request, std::function<void(LoginDecision)> done);
  virtual void OnUserLoggedIn(GameServer&, User&) {}
  // Called before the user leaves its rooms and the zone (logout or lost connection).
  virtual void OnUserLoggingOut(GameServer&, User&) {}
  CommandTable commands;
};

// A room's extension: room-level commands (looked up before the zone's) and membership hooks.
class RoomExtension {
 public:
  virtual ~RoomExtension() = default;
  virtual void OnUserJoined(GameServer&, Room&, User&) {}
  virtual void OnUserLeft(GameServer&, Room&, User&) {}
  // Asked before a member's own write of its user variables (one request) is stored and sent, for every
  // room of the user: false refuses the whole write, which is then neither stored nor sent, and the
  // extension tells the client what it needs to know; it must not make the user join or leave a room here.
  // The server's own SetUserVariables is not asked.
  virtual bool AcceptUserVariables(GameServer&, Room&, User&, const std::vector<protocol::UserVariable>&) {
    return true;
  }
  CommandTable commands;
};

}  // namespace ludo::server
