// Users, rooms and zones: the game state, each part owned by one io thread (docs/threads.md).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "protocol/messages.h"
#include "server/core/extension.h"

namespace ludo::server {

class Session;
class Shard;
struct Room;
struct Zone;

// Touched only on the thread serving its connection, except `connection` (set once at login).
struct User : std::enable_shared_from_this<User> {
  std::int32_t id = 0;
  std::string name;
  Zone* zone = nullptr;
  Session* session = nullptr;  // null once the connection is gone
  std::weak_ptr<Session> connection;  // the connection it logged in on; any thread may lock it
  bool guest = true;
  std::int64_t member_id = 0;  // the account bound to this user; 0 for a guest
  std::vector<protocol::UserVariable> variables;
  std::vector<Room*> rooms;          // in join order
  protocol::ParamObject properties;  // free for extensions; never sent to clients

  const protocol::Value* GetVariable(std::string_view key) const;
  Room* LastJoinedRoom() const { return rooms.empty() ? nullptr : rooms.back(); }
  bool InRoom(const Room& room) const;
};

struct RoomOptions {
  std::string name;
  std::int32_t max_users = 4;                // players
  std::int32_t max_spectators = 0;           // additional places for spectators
  std::string password;                      // empty: none
  bool remove_when_empty = true;             // removed after the last member leaves
  std::shared_ptr<RoomExtension> extension;  // room-level commands and hooks; may be null
};

// Touched only on its shard's thread, except id, zone, shard and options (fixed at creation, bar
// remove_when_empty, which only its own thread changes).
struct Room : std::enable_shared_from_this<Room> {
  struct Member {
    std::shared_ptr<User> user;
    bool spectator = false;
  };
  std::int32_t id = 0;
  Zone* zone = nullptr;
  Shard* shard = nullptr;  // the io thread that serves the room and its members
  RoomOptions options;
  std::vector<Member> members;
  bool removed = false;  // no longer in the zone; joining it is refused
  protocol::ParamObject properties;  // free for extensions; never sent to clients

  const std::string& name() const { return options.name; }
  std::int32_t PlayerCount() const;
  std::int32_t SpectatorCount() const { return static_cast<std::int32_t>(members.size()) - PlayerCount(); }
  Member* FindMember(const User& user);
};

// Fixed after the server starts, except the two maps, which GameServer guards with its directory lock.
struct Zone {
  std::string name;
  std::shared_ptr<ZoneExtension> extension;                      // never null; the default one admits guests only
  std::unordered_map<std::string, std::shared_ptr<User>> users;  // by name
  std::unordered_map<std::string, std::shared_ptr<Room>> rooms;  // by name
};

}  // namespace ludo::server
