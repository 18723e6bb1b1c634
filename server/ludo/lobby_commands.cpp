// The lobby commands against the member store; the daily reward's check and credit happen in the store.
#include "server/ludo/lobby_commands.h"

#include <algorithm>
#include <ctime>
#include <nlohmann/json.hpp>

#include "protocol/lobby_names.h"
#include "server/core/log.h"
#include "server/ludo/json_text.h"
#include "server/ludo/ludo_extension.h"
#include "server/ludo/status_answer.h"
#include "server/ludo/user_detail.h"
#include "server/ludo/wall_clock.h"

namespace ludo::server::ludo_ext {

namespace pr = protocol;
namespace names = protocol::lobby;

namespace {

// Answers a logged-in member's lobby requests: the own record, the daily reward, the leaderboard
// and support queries. Register puts the same handlers into both zones with member access, so each
// handler can take the account from the user's member_id. A handler reads the clock once and
// passes the times to the store, which decides on rewards and query limits in a single call; the
// handler then turns the outcome into a status and a text.
constexpr const char* kAccountGone = "Your account could not be found. Please log in again.";

// An empty text is blank too. The range from tab to carriage return is compared directly, so the
// result does not depend on the locale.
bool Blank(const std::string& text) {
  return std::all_of(text.begin(), text.end(), [](char c) { return c == ' ' || (c >= '\t' && c <= '\r'); });
}

// "3 h 12 min", "12 min" (at least one minute).
std::string WaitText(long minutes) {
  // Zero or less becomes 1, so nobody is told to wait "0 min". 192 gives 192 / 60 = 3 and 192 % 60
  // = 12, "3 h 12 min"; 60 gives "1 h 0 min".
  minutes = std::max(minutes, 1L);
  const std::string rest = std::to_string(minutes % 60) + " min";
  return minutes >= 60 ? std::to_string(minutes / 60) + " h " + rest : rest;
}

}  // namespace

// The row goes to other members, so login name, email, device and times keep their keys but stay
// empty. Do not fill them from the record.
std::string LeaderboardRecordJson(const store::MemberRecord& m) {
  return JsonText(nlohmann::json{
      {"username", ""},
      {"name", m.name},
      {"profile", m.profile},
      {"email", ""},
      {"deviceType", ""},
      {"deviceId", ""},
      {"lastLoginTime", ""},
      {"signUpDateTime", ""},
      {"signUpDate", 0},
      {"amount", m.amount},
      {"totalGames", m.total_games},
      {"gameWon", m.game_won},
      {"activeStatus", m.active_status},
  });
}

void LobbyCommands::Register(GameServer& server) {
  for (const char* zone_name : {kGameZone, kComputerZone}) {
    Zone* zone = server.FindZone(zone_name);
    // A server may run without one of the zones; the other still gets its commands.
    if (!zone) continue;
    CommandTable& commands = zone->extension->commands;
    commands.Add(names::kGetUserDetail, Access::kMember, [this](Request& r) { GetUserDetail(r); });
    commands.Add(names::kGetRewards, Access::kMember, [this](Request& r) { GetRewards(r); });
    commands.Add(names::kLeaderBoard, Access::kMember, [this](Request& r) { LeaderBoard(r); });
    commands.Add(names::kSupport, Access::kMember, [this](Request& r) { Support(r); });
  }
}

void LobbyCommands::GetUserDetail(Request& r) {
  // The account can be missing although the user is still bound to it, so the lookup may come back
  // empty.
  const auto member = store_.FindMemberById(r.user->member_id);
  pr::ParamObject o = StatusAnswer(member.has_value(), member ? "" : kAccountGone);
  o.PutUtfString(names::key::kUserData, member ? UserDetailJson(*member, WallClockNow()) : "");
  r.Reply(o);
}

void LobbyCommands::GetRewards(Request& r) {
  const std::time_t now = WallClockNow();
  const std::int64_t id = r.user->member_id;
  // The last argument is the latest time a previous reward may have for a new one to be due. There
  // is no default case: an outcome added to the enum needs its own, or the request stays
  // unanswered.
  switch (store_.CollectReward(id, settings_.daily_reward, UtcText(now), UtcText(now - kRewardIntervalMinutes * 60))) {
    case store::RewardOutcome::kCredited:
      LogLine("daily reward of " + std::to_string(settings_.daily_reward) + " credited to " + r.user->name);
      return r.Reply(StatusAnswer(
          true, "You collected your daily reward of " + std::to_string(settings_.daily_reward) + " coins."));
    case store::RewardOutcome::kTooEarly: {
      const auto member = store_.FindMemberById(id);
      // The interval less the minutes already passed. If the member is gone by now, the full
      // interval is shown.
      const long wait = kRewardIntervalMinutes - (member ? MinutesSinceReward(*member, now) : 0);
      return r.Reply(StatusAnswer(false, "Your next daily reward is ready in " + WaitText(wait) + "."));
    }
    case store::RewardOutcome::kBalanceFull:
      return r.Reply(StatusAnswer(false, "Your balance is at its limit; the reward cannot be added."));
    case store::RewardOutcome::kInactive: return r.Reply(StatusAnswer(false, kAccountInactive));
    case store::RewardOutcome::kNoMember: return r.Reply(StatusAnswer(false, kAccountGone));
  }
}

void LobbyCommands::LeaderBoard(Request& r) {
  std::vector<std::string> rows;
  for (const auto& member : store_.TopByBalance(kLeaderboardRows)) rows.push_back(LeaderboardRecordJson(member));
  pr::ParamObject o = StatusAnswer(true, "");
  o.PutUtfStringArray(names::key::kLeaderBoardRows, std::move(rows));
  r.Reply(o);
}

void LobbyCommands::Support(Request& r) {
  const std::string& query = r.params.GetUtfString(names::key::kQuery);
  if (Blank(query)) return r.Reply(StatusAnswer(false, "Enter your query."));
  // Measured with Utf8Length, not size(), because the limit is told to the user in characters.
  if (pr::Utf8Length(query) > kMaxSupportQueryChars)
    return r.Reply(StatusAnswer(
        false, "Your query is too long: write at most " + std::to_string(kMaxSupportQueryChars) + " characters."));
  const std::time_t now = WallClockNow();
  const std::int64_t id = r.user->member_id;
  // The window starts 86400 seconds back, so the limit applies to a sliding day, not a calendar
  // date. False means that nothing was stored.
  if (!store_.AddSupportQuery(id, query, UtcText(now), UtcText(now - 86400), settings_.support_queries_per_day))
    return r.Reply(StatusAnswer(false, "You have sent many queries today; we will answer those first."));
  LogLine("support query stored from " + r.user->name);
  r.Reply(StatusAnswer(true, "Thank you. Your query has reached our support team."));
}

}  // namespace ludo::server::ludo_ext
