// The team reports of a member: direct members with their level income, the downline, level counts, the team's matches.
#pragma once

#include <sqlite3.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace ludo::server::store {

// A member of someone's team, `level` steps below them (1: a direct member).
struct TeamMember {
  std::int64_t id = 0;
  std::string username;
  std::string name;
  std::string sponsor_username;
  std::string sign_up_date_time;  // UTC "YYYY-MM-DD HH:MM:SS"
  std::string last_login_time;    // empty before the first login
  bool active = false;            // confirmed and not banned
  std::int32_t total_games = 0;
  std::int32_t level = 0;
};

// A direct member with what it brought its sponsor: the entry fees it paid in settled matches, and the
// level income its sponsor earned through it (its own fees and its whole team's below it).
struct DirectMember {
  TeamMember member;
  std::int64_t fees_paid = 0;
  std::int64_t income = 0;
  std::string last_income_at;  // empty when none yet
};

// One match of a team member: its escrow, times, state ("open", "settled", "refunded"), whether the
// member won it, and the pool of fees.
struct TeamGame {
  std::int64_t escrow_id = 0;
  TeamMember member;
  std::string opened_at, closed_at, state;
  bool won = false;
  std::int64_t pool = 0;
};

// One page of a downline listing: members whose user name contains `search` (ASCII letter case ignored;
// empty: all), ordered by level, then by age of the account.
struct DownlinePage {
  std::string_view search;
  std::int32_t offset = 0;
  std::int32_t limit = 50;
};

// Reads on any connection to the member database (a read-only one does). `levels` is capped at
// kMaxTeamLevels: no query walks further down however deep a team is.
std::vector<DirectMember> DirectMembers(sqlite3* db, std::int64_t member, std::int32_t limit);
std::vector<TeamMember> Downline(sqlite3* db, std::int64_t member, std::int32_t levels, const DownlinePage& page);
// How many members each level 1..levels holds.
std::vector<std::int64_t> LevelCounts(sqlite3* db, std::int64_t member, std::int32_t levels);
// The latest matches of the members 1..levels below, newest first.
std::vector<TeamGame> TeamGames(sqlite3* db, std::int64_t member, std::int32_t levels, std::int32_t limit);

}  // namespace ludo::server::store
