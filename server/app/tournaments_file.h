// Reads the tournaments file named by the settings.
#pragma once

#include <string>
#include <vector>

#include "server/ludo/match/tournament_plan.h"

namespace ludo::server::app {

// The tournaments of the file (none for an empty path); starts given in seconds count from `server_start`.
// Throws std::runtime_error naming the file and what is wrong in it.
std::vector<match::TournamentPlan> ReadTournamentsFile(const std::string& path,
                                                       match::TournamentPlan::Clock::time_point server_start);

}  // namespace ludo::server::app
