// The two ends of a join request ("JoinTable", "JoinPrivateTable", "JoinTournament"): the member's user variables
// before it, and on to the match room its answer names.
#pragma once

#include <string>

#include "protocol/param_object.h"

namespace ludo {

// The scene of every online match; it joins ZoneManager::gameRoom.
inline constexpr const char* kMatchScene = "Tournament";
// What a join screen says when its request got no answer (no zone login, or the request's time-out).
inline constexpr const char* kJoinNotSent = "The table could not be joined. Check your connection and try again.";

// Sets the user variables a match reads of the member, as one request in this order: "color" (the wire index
// of UserData::tokenColor in the scene's CommonData, -1 without one), "nickname" and "profile"
// (UserData::avatar, empty without one).
void PublishMatchVariables(const std::string& nickname);

// When the answer's "status" is true: stores its "gamename" as ZoneManager::gameRoom and loads kMatchScene.
// Returns that status; a refusal changes nothing.
bool EnterJoinedMatch(const protocol::ParamObject& answer);

}  // namespace ludo
