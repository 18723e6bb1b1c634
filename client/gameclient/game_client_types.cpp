// Look-ups on the client's user and room records.
#include "client/gameclient/game_client_types.h"

#include <algorithm>

namespace ludo::gameclient {

const protocol::Value* User::GetVariable(std::string_view name) const {
  auto it = std::find_if(variables.begin(), variables.end(), [name](const auto& v) { return v.name == name; });
  return it == variables.end() ? nullptr : &it->value;
}

std::shared_ptr<User> Room::FindUser(std::int32_t user_id) const {
  for (const Member& m : members)
    if (m.user->id == user_id) return m.user;
  return nullptr;
}

std::shared_ptr<User> Room::FindUserByName(std::string_view name) const {
  for (const Member& m : members)
    if (m.user->name == name) return m.user;
  return nullptr;
}

bool Room::IsSpectator(std::int32_t user_id) const {
  for (const Member& m : members)
    if (m.user->id == user_id) return m.spectator;
  return false;
}

}  // namespace ludo::gameclient
