// The team reports: each is one bounded read of the member's team, answered as the records the panels read.
#include "server/account/team_routes.h"

#include <charconv>
#include <string>

#include "server/account/account_error.h"
#include "server/store/level_income.h"
#include "server/store/team_reports.h"

namespace ludo::server::account {

namespace {

using nlohmann::json;
using std::to_string;

constexpr std::int32_t kListedRows = 500;   // direct members and matches in one answer, at most
constexpr std::int32_t kDownlinePage = 50;  // downline members per page
constexpr std::int32_t kLastPage = 100000;  // no page index beyond it: the offset stays a small number
constexpr std::size_t kMaxSearchBytes = 64;

std::string Status(const store::TeamMember& m) { return m.active ? "Active" : "Inactive"; }
// The day of a "YYYY-MM-DD HH:MM:SS" time.
std::string Day(const std::string& time) { return time.substr(0, 10); }

// One row serves both the direct-members panel and the level income panel, which read the same answer:
// the direct member, and the level income its sponsor earned through it (its own fees and its team's).
json DirectMemberRow(const store::DirectMember& d) {
  const store::TeamMember& m = d.member;
  return {{"uid", to_string(m.id)},
          {"user_id", m.username},
          {"sponser_id", m.sponsor_username},
          {"direct_upid", m.sponsor_username},
          {"position", "direct"},
          {"name", m.name},
          {"edate", m.sign_up_date_time},
          {"package", Status(m)},
          {"top_updates", to_string(m.total_games)},
          {"mobile", ""},
          {"topupamount", to_string(d.fees_paid)},
          {"userID", m.username},
          {"income", to_string(d.income)},
          {"level", "1"},
          {"fromId", m.username},
          {"fromName", m.name}};
}

json DownlineRow(const store::TeamMember& m) {
  return {{"userID", m.username},
          {"name", m.name},
          {"regDate", m.sign_up_date_time},
          {"activeDate", m.last_login_time},
          {"sponserID", m.sponsor_username},
          {"status", Status(m)},
          {"Date", Day(m.sign_up_date_time)},
          {"level", to_string(m.level)}};
}

std::string GameStatus(const store::TeamGame& g) {
  if (g.state == "open") return "Playing";
  if (g.state == "refunded") return "Refunded";
  return g.won ? "Won" : "Lost";
}

json GameRow(std::size_t number, const store::TeamGame& g) {
  return {{"RowNo", to_string(number)},    {"id", to_string(g.escrow_id)},
          {"uid", to_string(g.member.id)}, {"user_id", g.member.username},
          {"name", g.member.name},         {"StartDate", g.opened_at},
          {"EndDatev", g.closed_at},       {"edate", Day(g.closed_at.empty() ? g.opened_at : g.closed_at)},
          {"Status", GameStatus(g)},       {"Pool", to_string(g.pool)}};
}

// The downline page asked for: 1 when the key is missing or empty (the panel always sends 1).
std::int32_t PageIndex(const AccountRequest& r) {
  const std::string text = r.Field("pageIndex");
  if (text.empty()) return 1;
  std::int32_t page = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), page);
  if (ec != std::errc() || end != text.data() + text.size() || page < 1 || page > kLastPage)
    throw AccountError(400, "pageIndex must be a whole number from 1 to " + to_string(kLastPage));
  return page;
}

}  // namespace

void AddTeamRoutes(AccountRoutes& routes) {
  const Access member = Access::MemberNamedBy("userid");
  routes.Get("/api/MyTeam/BindDirectMembers", member, [](AccountRequest& r) {
    json rows = json::array();
    for (const auto& d : store::DirectMembers(r.reader().handle(), r.member().id, kListedRows))
      rows.push_back(DirectMemberRow(d));
    return AccountAnswer::Json({{"m", rows}});
  });
  routes.Get("/api/MyTeam/GetLeft", member, [](AccountRequest& r) {
    const std::string search = r.Field("searchTerm");
    if (search.size() > kMaxSearchBytes)
      throw AccountError(400, "searchTerm may have at most " + to_string(kMaxSearchBytes) + " bytes");
    const store::DownlinePage page{search, (PageIndex(r) - 1) * kDownlinePage, kDownlinePage};
    json rows = json::array();
    for (const auto& m : store::Downline(r.reader().handle(), r.member().id, store::kMaxTeamLevels, page))
      rows.push_back(DownlineRow(m));
    return AccountAnswer::Json({{"l", rows}});
  });
  routes.Get("/api/MyTeam/LevelCountList", member, [](AccountRequest& r) {
    json row = {{"uid", r.member().username}};
    const auto counts = store::LevelCounts(r.reader().handle(), r.member().id, store::kMaxTeamLevels);
    for (std::size_t level = 0; level < counts.size(); ++level)
      row["Level" + to_string(level + 1)] = to_string(counts[level]);
    return AccountAnswer::Json({{"m", json::array({row})}});
  });
  routes.Get("/api/MyTeam/GameDetails", member, [](AccountRequest& r) {
    json rows = json::array();
    const auto games = store::TeamGames(r.reader().handle(), r.member().id, store::kMaxTeamLevels, kListedRows);
    for (std::size_t i = 0; i < games.size(); ++i) rows.push_back(GameRow(i + 1, games[i]));
    return AccountAnswer::Json({{"m", rows}});
  });
}

}  // namespace ludo::server::account
