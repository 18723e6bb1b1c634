// Small look-ups on users and rooms.
#include "server/core/entities.h"

#include <algorithm>

namespace ludo::server {

// Answers look-ups by walking the vectors of one user or room, so a call's cost grows with their
// length.
const protocol::Value* User::GetVariable(std::string_view key) const {
  auto it = std::find_if(variables.begin(), variables.end(), [key](const auto& v) { return v.name == key; });
  return it == variables.end() ? nullptr : &it->value;
}

// Compares addresses, so another room of the same name does not count.
bool User::InRoom(const Room& room) const { return std::find(rooms.begin(), rooms.end(), &room) != rooms.end(); }

std::int32_t Room::PlayerCount() const {
  return static_cast<std::int32_t>(
      std::count_if(members.begin(), members.end(), [](const Member& m) { return !m.spectator; }));
}

// The result points into members, so adding or removing a member can leave it dangling.
Room::Member* Room::FindMember(const User& user) {
  auto it = std::find_if(members.begin(), members.end(), [&user](const Member& m) { return m.user.get() == &user; });
  return it == members.end() ? nullptr : &*it;
}

}  // namespace ludo::server
