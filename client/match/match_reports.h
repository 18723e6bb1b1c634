// What the local member's client writes on its own user during a match: a chosen move, a move animated, a turn over.
#pragma once

#include <optional>
#include <string>

#include "client/gameclient/game_client_types.h"

namespace ludo {

// "Token" and "user", in one request.
void AnnounceMove(int tokenValue, const std::string& username);
// "count", "userToken" and "TokenValue", in one request.
void ReportPosition(int tokenValue, int count, const std::string& username);
// "turnOver" (true) and "turnOverPlayer", in one request, only when `username` is the local member's.
void ReportTurnOver(const std::string& username);
// A user's step count for a token number (the server's variables "0" to "3"); none when the number is not
// 0 to 3 or the user carries no int of that name.
std::optional<int> StepsOf(const gameclient::User& user, int tokenNumber);

}  // namespace ludo
