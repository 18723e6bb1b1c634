// The level income of a settlement: each settled fee pays the sponsors up the level income table out of the commission.
#include <algorithm>
#include <mutex>

#include "server/store/income_reasons.h"
#include "server/store/level_income.h"
#include "server/store/sqlite_statement.h"
#include "server/store/sqlite_store.h"

namespace ludo::server::store {

std::string LevelIncomeTableProblem(const std::vector<std::int32_t>& percents, std::int32_t commission_percent) {
  if (percents.size() > static_cast<std::size_t>(kMaxTeamLevels))
    return "the level income table has more than " + std::to_string(kMaxTeamLevels) + " levels";
  std::int64_t sum = 0;
  for (const std::int32_t p : percents) {
    if (p < 0 || p > 100) return "a level income percent must be 0 to 100";
    sum += p;
  }
  if (sum > commission_percent)
    return "the level income table adds up to " + std::to_string(sum) + " percent, more than the commission of " +
           std::to_string(commission_percent) + " percent it is paid from";
  return {};
}

void SqliteStore::SetLevelIncomePercents(std::vector<std::int32_t> percents) {
  const std::lock_guard lock(mutex_);
  level_income_percents_ = std::move(percents);
}

std::int64_t SqliteStore::PayLevelIncome(std::int64_t escrow_id, std::string_view match_name, std::int64_t available,
                                         std::string_view now_text) {
  if (level_income_percents_.empty()) return 0;
  std::vector<EscrowSeat> seats;
  {
    Statement read(db_, "SELECT member_id, fee FROM escrow_seats WHERE escrow_id = ?1 AND fee > 0 ORDER BY member_id");
    read.Bind(1, escrow_id);
    while (read.Step()) seats.push_back({read.Int(0), static_cast<std::int32_t>(read.Int(1))});
  }
  std::int64_t paid = 0;
  for (const EscrowSeat& seat : seats) {
    // The sponsors above the seat, nearest first, each with its direct member on the way down (`via`).
    Statement up(db_,
                 "WITH RECURSIVE up(level, earner, via) AS (SELECT 1, sponsor_id, id FROM members WHERE id = ?1 "
                 "AND sponsor_id IS NOT NULL UNION ALL SELECT up.level + 1, m.sponsor_id, m.id FROM up JOIN members m "
                 "ON m.id = up.earner WHERE m.sponsor_id IS NOT NULL AND up.level < ?2) "
                 "SELECT up.level, up.earner, up.via FROM up JOIN members e ON e.id = up.earner "
                 "WHERE e.active_status = 1 ORDER BY up.level");
    up.Bind(1, seat.member_id).Bind(2, static_cast<std::int64_t>(level_income_percents_.size()));
    while (up.Step()) {
      const std::int64_t level = up.Int(0), earner = up.Int(1);
      const std::int64_t share =
          static_cast<std::int64_t>(seat.fee) * level_income_percents_[static_cast<std::size_t>(level - 1)] / 100;
      // Only what the house's part still holds (a sound table always fits); a balance that cannot take
      // the credit leaves it with the house.
      const std::int64_t amount = std::min(share, available - paid);
      if (amount <= 0 || !MoveMoney(earner, amount, LedgerSource{kLevelIncomeReason, match_name, escrow_id, now_text}))
        continue;
      Statement row(db_,
                    "INSERT INTO level_income (escrow_id, payer_id, level, earner_id, via_id, amount, created_at) "
                    "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7)");
      row.Bind(1, escrow_id).Bind(2, seat.member_id).Bind(3, level).Bind(4, earner).Bind(5, up.Int(2));
      row.Bind(6, amount).Bind(7, now_text).Step();
      paid += amount;
    }
  }
  return paid;
}

}  // namespace ludo::server::store
