// The tournaments a server offers: read from a JSON file and checked, or the rolling demo schedule.
#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

namespace ludo::server::match {

struct TournamentPlan {
  using Clock = std::chrono::steady_clock;

  std::string key;  // name and identifier, unique without regard to letter case
  Clock::time_point starts;
  std::int32_t entry_fee = 0;
  std::int32_t seats = 2;                // seats per table: 2 or 4 ("totalPlayer")
  std::int32_t players = 2;              // most registrations, a whole number of tables
  std::vector<std::int32_t> prizes;      // by place, first place first ("winAmount"; "totalWinner" of them)
  std::int64_t PrizeTotal() const;
};

// Reads a JSON list of {key, start, entryFee, totalPlayer, players, totalWinner, winAmount}; "start" is an
// ISO UTC time ("2026-12-25T18:30:00Z") or seconds after `server_start`. Throws std::runtime_error naming
// the first entry that is not a sound tournament: prizes above fee × players, a count that is not 2 or 4,
// players that are no whole number of tables, winners that do not match the prizes, a repeated key...
std::vector<TournamentPlan> ReadTournamentPlans(const std::string& json_text, TournamentPlan::Clock::time_point server_start);

// The demo tournaments of the 5-minute slot `slot` after `server_start` (slot 1 starts 5 minutes in): one of
// two seats and one of four, with small fees.
std::vector<TournamentPlan> DemoTournaments(TournamentPlan::Clock::time_point server_start, int slot);
inline constexpr std::chrono::minutes kDemoSlot{5};

}  // namespace ludo::server::match
