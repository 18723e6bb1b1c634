// Records of the lobby's game-server exchanges: the leaderboard row.
#pragma once

#include "client/core/user_detail.h"

namespace ludo {

// One row of the "LeaderBoard" answer: the member record, of which the ranking shows name, amount and
// profile (the server leaves the other members' private fields empty and sends no reward state).
using LeaderBoardLoadData = UserDetail;

}  // namespace ludo
