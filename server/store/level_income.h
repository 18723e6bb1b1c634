// The level income table: the percent of a settled entry fee paid to each sponsor up the chain.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace ludo::server::store {

// Levels a team reaches at most: the level income table's longest length and the deepest team report.
inline constexpr int kMaxTeamLevels = 10;

// Percents for the sponsor 1, 2, ... levels above the payer. Paid out of the house's commission, so the
// table must not add up to more than it. Empty when the table is sound, else what is wrong with it.
std::string LevelIncomeTableProblem(const std::vector<std::int32_t>& percents, std::int32_t commission_percent);

}  // namespace ludo::server::store
