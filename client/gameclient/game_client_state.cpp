// GameClient: applies delivered server messages to the client's view of users and rooms, and turns them into events.
#include <algorithm>

#include "client/gameclient/game_client.h"

namespace ludo::gameclient {

namespace pr = protocol;

// Applies each queued server message to the client's record of the session (zone, own user, other
// users, joined rooms), then passes the matching event on to the listeners. Rooms and events hold
// the same shared User objects as the client's lists, so a change made through one is seen through
// all. The own user is kept apart from the list of others, and look-ups check it first. Records of
// others are pruned after a room exit, and logout clears the whole view.
void GameClient::ForgetSession() {
  zone_.clear();
  my_self_.reset();
  users_.clear();
  joined_rooms_.clear();
  last_joined_room_.reset();
}

// Tests the own user separately because it is held in my_self_ and not looked for in users_. A
// null result means the client holds no record for that id, which callers here pass on as an event
// without a user.
std::shared_ptr<User> GameClient::GetUserById(std::int32_t id) const {
  if (my_self_ && my_self_->id == id) return my_self_;
  for (const auto& u : users_)
    if (u->id == id) return u;
  return nullptr;
}

// Returns a new vector with the own user first when logged in. It shares the User objects but not
// the list, so a caller may iterate over it while users_ changes.
std::vector<std::shared_ptr<User>> GameClient::Users() const {
  std::vector<std::shared_ptr<User>> all;
  if (my_self_) all.push_back(my_self_);
  all.insert(all.end(), users_.begin(), users_.end());
  return all;
}

std::shared_ptr<Room> GameClient::GetRoomById(std::int32_t id) const {
  for (const auto& r : joined_rooms_)
    if (r->id == id) return r;
  return nullptr;
}

std::shared_ptr<Room> GameClient::GetRoomByName(std::string_view name) const {
  for (const auto& r : joined_rooms_)
    if (r->name == name) return r;
  return nullptr;
}

// Updates a known user in place instead of replacing it, so that rooms and listeners already
// holding the pointer see the new name and variables. The variables are replaced as a whole, not
// merged. Because the look-up includes the own user, an entry for that id refreshes my_self_.
std::shared_ptr<User> GameClient::AddUser(const pr::UserInfo& info) {
  auto user = GetUserById(info.id);
  if (!user) {
    user = std::make_shared<User>();
    users_.push_back(user);
  }
  user->id = info.id;
  user->name = info.name;
  user->variables = info.variables;
  return user;
}

// Users are known only while they share a joined room with the own user.
void GameClient::PruneUsers() {
  // Depends on members and joined_rooms_ being up to date, so it must run after both are changed.
  // If user 42 leaves room 7 but is still a member of joined room 9, the record stays.
  std::erase_if(users_, [this](const std::shared_ptr<User>& u) {
    return std::none_of(joined_rooms_.begin(), joined_rooms_.end(), [&u](const auto& r) { return r->FindUser(u->id); });
  });
}

// Takes the message by non-const reference because some branches move text and parameters out of
// it, so each queued message can be delivered only once.
void GameClient::Deliver(QueuedMessage& queued) {
  Event e;
  e.connection = queued.connection;
  // Gives null both for a message without a room and for a room the client has not joined, so the
  // branches below test e.room before touching members.
  auto room_of = [this](std::int32_t id) { return id == pr::kNoRoom ? nullptr : GetRoomById(id); };
  auto refusal = [&e](EventKind kind, const auto& m) {
    e.kind = kind;
    e.code = m.code;
    e.text = m.message;
  };
  // The lambda is instantiated for each message type, and if constexpr discards the branches that
  // do not match, so each branch can use fields that only its own type has.
  std::visit(
      [&](auto& m) {
        using M = std::decay_t<decltype(m)>;
        if constexpr (std::is_same_v<M, pr::LoginOk>) {
          zone_ = m.zone;
          // Login makes a new own-user object, so a pointer kept from an earlier login does not
          // follow later changes.
          my_self_ = std::make_shared<User>(User{m.user.id, m.user.name, true, m.user.variables});
          e.kind = EventKind::kLogin;
          e.success = true;
          e.user = my_self_;
          e.zone = zone_;
        } else if constexpr (std::is_same_v<M, pr::LoginError>) {
          refusal(EventKind::kLoginError, m);
        } else if constexpr (std::is_same_v<M, pr::LogoutOk>) {
          // This clears zone_, so the event takes the zone name from the message.
          ForgetSession();
          e.kind = EventKind::kLogout;
          e.zone = m.zone;
        } else if constexpr (std::is_same_v<M, pr::JoinRoomOk>) {
          auto room = std::make_shared<Room>(Room{m.room.id, m.room.name, m.room.max_users, {}});
          for (const auto& member : m.room.members) {
            // The room shares the my_self_ object, and the own record from login is not
            // overwritten by the member entry.
            auto user = (my_self_ && member.user.id == my_self_->id) ? my_self_ : AddUser(member.user);
            room->members.push_back(Room::Member{user, member.spectator});
          }
          // Joining a room again replaces its record, so the list holds one room per id and the
          // newest join is at the back.
          std::erase_if(joined_rooms_, [&](const auto& r) { return r->id == room->id; });
          joined_rooms_.push_back(room);
          last_joined_room_ = room;
          e.kind = EventKind::kRoomJoin;
          e.room = room;
        } else if constexpr (std::is_same_v<M, pr::JoinRoomError>) {
          refusal(EventKind::kRoomJoinError, m);
        } else if constexpr (std::is_same_v<M, pr::UserEnteredRoom>) {
          e.kind = EventKind::kUserEnterRoom;
          e.room = room_of(m.room);
          e.user = AddUser(m.member.user);
          if (e.room) {
            // Removing an existing entry first keeps one member entry per user when the same entry
            // notice arrives twice.
            std::erase_if(e.room->members, [&](const auto& mem) { return mem.user->id == e.user->id; });
            e.room->members.push_back(Room::Member{e.user, m.member.spectator});
          }
        } else if constexpr (std::is_same_v<M, pr::UserLeftRoom>) {
          e.kind = EventKind::kUserExitRoom;
          e.room = room_of(m.room);
          // Looked up before PruneUsers, which may drop the record; the event's shared pointer
          // then keeps the user alive for the listeners.
          e.user = GetUserById(m.user);
          if (e.room) {
            std::erase_if(e.room->members, [&](const auto& mem) { return mem.user->id == m.user; });
            if (my_self_ && m.user == my_self_->id) std::erase(joined_rooms_, e.room);
            // Falls back to the most recent join still open: with rooms 3, 5 and 8 joined in that
            // order, leaving 8 makes 5 the last joined room. e.room still holds the room erased
            // above, so the comparison remains valid.
            if (last_joined_room_ == e.room && my_self_ && m.user == my_self_->id)
              last_joined_room_ = joined_rooms_.empty() ? nullptr : joined_rooms_.back();
          }
          PruneUsers();
        } else if constexpr (std::is_same_v<M, pr::SpectatorToPlayerOk> || std::is_same_v<M, pr::PlayerToSpectator>) {
          constexpr bool to_player = std::is_same_v<M, pr::SpectatorToPlayerOk>;
          e.kind = to_player ? EventKind::kSpectatorToPlayer : EventKind::kPlayerToSpectator;
          e.success = true;
          e.room = room_of(m.room);
          e.user = GetUserById(m.user);
          if (e.room)
            for (auto& mem : e.room->members)
              if (mem.user->id == m.user) mem.spectator = !to_player;
        } else if constexpr (std::is_same_v<M, pr::SpectatorToPlayerError>) {
          refusal(EventKind::kSpectatorToPlayerError, m);
        } else if constexpr (std::is_same_v<M, pr::ExtensionResponse>) {
          e.kind = EventKind::kExtensionResponse;
          e.text = std::move(m.command);
          e.params = std::move(m.params);
          e.room = room_of(m.room);
        } else if constexpr (std::is_same_v<M, pr::PublicMessageNotice>) {
          e.kind = EventKind::kPublicMessage;
          e.room = room_of(m.room);
          e.user = GetUserById(m.sender);
          e.text = std::move(m.text);
          e.params = std::move(m.params);
        } else if constexpr (std::is_same_v<M, pr::UserVariablesUpdate>) {
          e.kind = EventKind::kUserVariablesUpdate;
          e.user = GetUserById(m.user);
          for (auto& v : m.variables) {
            // The name is copied before v can be moved from below, and it is reported even when
            // the user is unknown.
            e.changed_variables.push_back(v.name);
            if (!e.user) continue;
            auto& vars = e.user->variables;
            auto it = std::find_if(vars.begin(), vars.end(), [&](const auto& x) { return x.name == v.name; });
            if (it == vars.end()) vars.push_back(std::move(v));
            else it->value = std::move(v.value);
          }
        } else if constexpr (std::is_same_v<M, pr::Error>) {
          refusal(EventKind::kError, m);
        } else {
          e.kind = EventKind::kError;  // a client-bound message the server should never send
          e.code = pr::ErrorCode::kUnexpectedMessage;
          e.text = std::string("unexpected message ") + std::string(pr::MessageTypeName(M::kType));
        }
      },
      queued.message);
  // Runs after the visit, so listeners find the state already changed.
  Deliver(e);
}

}  // namespace ludo::gameclient
