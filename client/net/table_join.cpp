// The member's match variables and an accepted join: the room name is kept for the match scene, loaded next.
#include "client/net/table_join.h"

#include "client/core/common_data.h"
#include "client/core/user_data.h"
#include "client/net/sfs.h"
#include "client/net/sfs_config.h"
#include "client/platform/engine.h"
#include "protocol/match_names.h"

namespace ludo {

namespace match = protocol::match;

void PublishMatchVariables(const std::string& nickname) {
  const CommonData* colors = CommonData::instance();
  // Without a CommonData instance the colour is sent as -1, so the variable is present in the
  // request either way.
  const std::int32_t color = colors ? colors->getColorIndex(UserData::tokenColor) : -1;
  SFS::UpdateUserVariable(std::vector<protocol::UserVariable>{{match::var::kColor, color},
                                                              {match::var::kNickname, nickname},
                                                              {match::var::kProfile, UserData::avatar.value_or("")}});
}

bool EnterJoinedMatch(const protocol::ParamObject& answer) {
  // TryGetBool gives an optional, and an empty one is unequal to true: an answer without a
  // readable status is refused just like one with false.
  if (answer.TryGetBool(match::key::kStatus) != true) return false;
  // Stored before the scene is loaded, because the match scene joins the room named here. Without
  // an engine the name is still kept and the result is true.
  ZoneManager::gameRoom = answer.GetUtfString(match::key::kGameName);
  if (Engine* engine = Engine::Current()) engine->LoadScene(kMatchScene);
  return true;
}

}  // namespace ludo
