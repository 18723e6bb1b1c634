// TournamentDetail: one tournament of the "GetTournament" answer, a JSON object per element of its "data".
#pragma once

#include <string>
#include <vector>

#include "client/platform/json_mapper.h"

namespace ludo {

struct TournamentDetail {
  std::string key;             // the tournament's name and identifier
  int startTimeRemaining = 0;  // seconds until the start
  int entryFee = 0;            // whole currency units
  int totalPlayer = 0;
  int totalWinner = 0;
  std::vector<int> winAmount;  // the prizes, by place
  bool isRunning = false;      // carried only
  std::vector<std::string> joinedPlayers;  // user names already registered

  void Map(JsonFields& f) {
    f("key", key);
    f("startTimeRemaining", startTimeRemaining);
    f("entryFee", entryFee);
    f("totalPlayer", totalPlayer);
    f("totalWinner", totalWinner);
    f("winAmount", winAmount);
    f("isRunning", isRunning);
    f("joinedPlayers", joinedPlayers);
  }
};

}  // namespace ludo
