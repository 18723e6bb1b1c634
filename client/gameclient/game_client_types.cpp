// Look-ups on the client's user and room records.
#include "client/gameclient/game_client_types.h"

#include <algorithm>

namespace ludo::gameclient {

// Linear searches over a user's variables and a room's members, where the first match wins.
// GetVariable points into the user's own vector, so adding a variable can invalidate the pointer.
const protocol::Value* User::GetVariable(std::string_view key) const {
  auto it = std::find_if(variables.begin(), variables.end(), [key](const auto& v) { return v.name == key; });
  return it == variables.end() ? nullptr : &it->value;
}

std::shared_ptr<User> Room::FindUser(std::int32_t user_id) const {
  for (const Member& m : members)
    if (m.user->id == user_id) return m.user;
  return nullptr;
}

std::shared_ptr<User> Room::FindUserByName(std::string_view user_name) const {
  for (const Member& m : members)
    if (m.user->name == user_name) return m.user;
  return nullptr;
}

// False also covers an id that is not in the room; use FindUser to tell the two apart.
bool Room::IsSpectator(std::int32_t user_id) const {
  for (const Member& m : members)
    if (m.user->id == user_id) return m.spectator;
  return false;
}

}  // namespace ludo::gameclient
