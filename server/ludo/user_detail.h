// The member record as the client reads it (UserDetail), written as JSON text.
#pragma once

#include <ctime>
#include <string>

#include "server/store/member_store.h"

namespace ludo::server::ludo_ext {

// The daily reward may be collected once in this many minutes.
inline constexpr long kRewardIntervalMinutes = 1440;
// bonusDiff: whole minutes since the last daily reward at `now`; kRewardIntervalMinutes when never collected.
long MinutesSinceReward(const store::MemberRecord& member, std::time_t now);
// `now` gives bonusDiff (MinutesSinceReward).
std::string UserDetailJson(const store::MemberRecord& member, std::time_t now);
// "YYYY-MM-DD HH:MM:SS" in UTC, the form of every time in the member record.
std::string UtcText(std::time_t t);
// YYYYMMDD in UTC.
int UtcDate(std::time_t t);

}  // namespace ludo::server::ludo_ext
