// JSON of the member record, with the field names the client maps.
#include "server/ludo/user_detail.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "server/ludo/json_text.h"

namespace ludo::server::ludo_ext {

// Turns a member record into the JSON text sent to the client, and converts between time values
// and their UTC text. The minutes since the last reward are worked out from the stored text at the
// moment given as now, so the record holds no running count.
std::string UtcText(std::time_t t) {
  std::tm tm{};
  gmtime_r(&t, &tm);
  char out[32];
  std::strftime(out, sizeof out, "%Y-%m-%d %H:%M:%S", &tm);
  return out;
}

int UtcDate(std::time_t t) {
  std::tm tm{};
  gmtime_r(&t, &tm);
  // tm counts years from 1900 and months from 0, so 7 March 2026 gives 20260307.
  return (tm.tm_year + 1900) * 10000 + (tm.tm_mon + 1) * 100 + tm.tm_mday;
}

namespace {
// Parses UtcText's form; -1 when empty or unreadable.
std::time_t ParseUtc(const std::string& text) {
  // Zeroed first, since strptime sets only the fields its format names.
  std::tm tm{};
  if (text.empty() || !strptime(text.c_str(), "%Y-%m-%d %H:%M:%S", &tm)) return -1;
  // timegm reads the fields as UTC, as UtcText wrote them; mktime would shift them by the local
  // time zone.
  return timegm(&tm);
}
}  // namespace

long MinutesSinceReward(const store::MemberRecord& m, std::time_t now) {
  const std::time_t collected = ParseUtc(m.bonus_collect_time);
  // A member with no readable collection time counts as having waited one whole interval.
  // Otherwise part minutes are dropped, so 150 seconds give 2, and a time ahead of now gives 0.
  return collected < 0 ? kRewardIntervalMinutes : std::clamp<long>((now - collected) / 60, 0, 1 << 30);
}

std::string UserDetailJson(const store::MemberRecord& m, std::time_t now) {
  const long minutes = MinutesSinceReward(m, now);
  return JsonText(nlohmann::json{
      {"username", m.username},
      {"name", m.name},
      {"profile", m.profile},
      {"email", m.email},
      {"deviceType", m.device_type},
      {"deviceId", m.device_id},
      {"lastLoginTime", m.last_login_time},
      {"signUpDateTime", m.sign_up_date_time},
      {"signUpDate", m.sign_up_date},
      {"amount", m.amount},
      {"totalGames", m.total_games},
      {"gameWon", m.game_won},
      {"activeStatus", m.active_status},
      {"bonusDiff", minutes},
      {"bonusCollectTime", m.bonus_collect_time},
      {"otpVerified", m.otp_verified},
  });
}

}  // namespace ludo::server::ludo_ext
