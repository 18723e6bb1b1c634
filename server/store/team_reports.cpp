// The team reports: downline levels walked by bounded recursive queries over the members' sponsors.
#include "server/store/team_reports.h"

#include <algorithm>

#include "server/store/escrow_reasons.h"
#include "server/store/level_income.h"
#include "server/store/sqlite_statement.h"

namespace ludo::server::store {

namespace {

// The members 1..?2 levels below member ?1. A sponsor is always an older member, so a team has no cycle;
// the level bound keeps the walk finite and its cost known whatever the data.
constexpr const char* kTeam =
    "WITH RECURSIVE team(id, level) AS (SELECT id, 1 FROM members WHERE sponsor_id = ?1 "
    "UNION ALL SELECT m.id, team.level + 1 FROM team JOIN members m ON m.sponsor_id = team.id WHERE team.level < ?2) ";

// The columns ReadTeamMember reads, from `m` (the member), `s` (its sponsor) and `team` (its level).
constexpr const char* kTeamMemberColumns =
    "m.id, m.username, m.name, COALESCE(s.username, ''), m.sign_up_date_time, m.last_login_time, "
    "m.otp_verified AND m.active_status, m.total_games, team.level";
constexpr int kTeamMemberColumnCount = 9;

TeamMember ReadTeamMember(const Statement& s) {
  TeamMember m;
  m.id = s.Int(0);
  m.username = s.Text(1);
  m.name = s.Text(2);
  m.sponsor_username = s.Text(3);
  m.sign_up_date_time = s.Text(4);
  m.last_login_time = s.Text(5);
  m.active = s.Int(6) != 0;
  m.total_games = static_cast<std::int32_t>(s.Int(7));
  m.level = static_cast<std::int32_t>(s.Int(8));
  return m;
}

std::int32_t CappedLevels(std::int32_t levels) { return std::clamp(levels, 1, kMaxTeamLevels); }

}  // namespace

std::vector<DirectMember> DirectMembers(sqlite3* db, std::int64_t member, std::int32_t limit) {
  Statement s(db, (std::string("SELECT ") + kTeamMemberColumns +
                   ", (SELECT COALESCE(sum(es.fee), 0) FROM escrow_seats es JOIN escrows e ON e.id = es.escrow_id "
                   "WHERE es.member_id = m.id AND e.state = 'settled'), "
                   "(SELECT COALESCE(sum(amount), 0) FROM level_income WHERE earner_id = ?1 AND via_id = m.id), "
                   "(SELECT COALESCE(max(created_at), '') FROM level_income WHERE earner_id = ?1 AND via_id = m.id) "
                   "FROM (SELECT ?1 AS sponsor, 1 AS level) team JOIN members m ON m.sponsor_id = team.sponsor "
                   "JOIN members s ON s.id = m.sponsor_id ORDER BY m.id LIMIT ?2")
                      .c_str());
  s.Bind(1, member).Bind(2, limit);
  std::vector<DirectMember> rows;
  while (s.Step())
    rows.push_back({ReadTeamMember(s), s.Int(kTeamMemberColumnCount), s.Int(kTeamMemberColumnCount + 1),
                    s.Text(kTeamMemberColumnCount + 2)});
  return rows;
}

std::vector<TeamMember> Downline(sqlite3* db, std::int64_t member, std::int32_t levels, const DownlinePage& page) {
  // instr, not LIKE: the search text is matched as typed, its % and _ are no patterns.
  Statement s(db, (std::string(kTeam) + "SELECT " + kTeamMemberColumns +
                   " FROM team JOIN members m ON m.id = team.id LEFT JOIN members s ON s.id = m.sponsor_id "
                   "WHERE ?3 = '' OR instr(lower(m.username), lower(?3)) > 0 ORDER BY team.level, m.id "
                   "LIMIT ?4 OFFSET ?5")
                      .c_str());
  // A default view has no characters at all, which SQLite would bind as NULL.
  s.Bind(1, member)
      .Bind(2, CappedLevels(levels))
      .Bind(3, std::string(page.search))
      .Bind(4, page.limit)
      .Bind(5, page.offset);
  std::vector<TeamMember> rows;
  while (s.Step()) rows.push_back(ReadTeamMember(s));
  return rows;
}

std::vector<std::int64_t> LevelCounts(sqlite3* db, std::int64_t member, std::int32_t levels) {
  Statement s(db, (std::string(kTeam) + "SELECT level, count(*) FROM team GROUP BY level").c_str());
  s.Bind(1, member).Bind(2, CappedLevels(levels));
  std::vector<std::int64_t> counts(static_cast<std::size_t>(CappedLevels(levels)), 0);
  while (s.Step()) counts[static_cast<std::size_t>(s.Int(0) - 1)] = s.Int(1);
  return counts;
}

std::vector<TeamGame> TeamGames(sqlite3* db, std::int64_t member, std::int32_t levels, std::int32_t limit) {
  Statement s(db, (std::string(kTeam) + "SELECT " + kTeamMemberColumns +
                   ", e.id, e.opened_at, e.closed_at, e.state, "
                   "EXISTS (SELECT 1 FROM ledger l WHERE l.escrow_id = e.id AND l.member_id = m.id AND l.reason = ?3), "
                   "(SELECT sum(fee) FROM escrow_seats WHERE escrow_id = e.id) "
                   "FROM team JOIN members m ON m.id = team.id LEFT JOIN members s ON s.id = m.sponsor_id "
                   "JOIN escrow_seats es ON es.member_id = m.id JOIN escrows e ON e.id = es.escrow_id "
                   "ORDER BY e.id DESC, m.id LIMIT ?4")
                      .c_str());
  s.Bind(1, member).Bind(2, CappedLevels(levels)).Bind(3, kPrizeReason).Bind(4, limit);
  std::vector<TeamGame> rows;
  constexpr int c = kTeamMemberColumnCount;
  while (s.Step())
    rows.push_back(
        {s.Int(c), ReadTeamMember(s), s.Text(c + 1), s.Text(c + 2), s.Text(c + 3), s.Int(c + 4) != 0, s.Int(c + 5)});
  return rows;
}

}  // namespace ludo::server::store
