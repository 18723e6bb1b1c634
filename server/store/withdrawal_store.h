// Members' withdrawals: a request reserves the amount, the operator pays it out or returns it; each step one
// transaction.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "server/store/group_commit_writer.h"
#include "server/store/income_reasons.h"
#include "server/store/sqlite_connection.h"

namespace ludo::server::store {

struct WithdrawalLimits {
  std::int32_t minimum = 1;
  std::int32_t daily_maximum = 0;  // of the amounts a member asked for in one UTC day (rejected ones not counted)
};

enum class WithdrawalOutcome { kReserved, kBelowMinimum, kAboveDailyMaximum, kOverBalance, kNoMember };

struct WithdrawalRequest {
  WithdrawalOutcome outcome = WithdrawalOutcome::kNoMember;
  std::int64_t id = 0;             // the new withdrawal when reserved
  std::int64_t balance_after = 0;  // when reserved
  std::int64_t left_today = 0;     // when above the daily maximum: what may still be asked for today
};

struct WithdrawalRecord {
  std::int64_t id = 0;
  std::int64_t member_id = 0;
  std::string username;
  std::string name;
  std::int64_t amount = 0;
  std::string state;  // "pending", "paid" or "rejected"
  std::string requested_at;
  std::string decided_at;
};

enum class DecisionOutcome { kDone, kNotFound, kAlreadyDecided };

class WithdrawalStore {
 public:
  // Writes go through the writer and return once committed; lists read through the caller's connection.
  explicit WithdrawalStore(GroupCommitWriter& writer) : writer_(writer) {}

  // Moves the amount from the member's balance into a new pending withdrawal, in one transaction with its
  // ledger row, when it is within the limits and the balance. day_start_text is the start of the UTC day
  // ("YYYY-MM-DD 00:00:00") for the daily maximum.
  WithdrawalRequest Request(std::int64_t member, std::int32_t amount, const WithdrawalLimits& limits,
                            std::string_view now_text, std::string_view day_start_text);
  // The same reserve, run inside a transaction of the writer's that the caller queued (GroupCommitWriter::Enqueue).
  static WithdrawalRequest Reserve(SqliteConnection& db, std::int64_t member, std::int32_t amount,
                                   const WithdrawalLimits& limits, std::string_view now_text,
                                   std::string_view day_start_text);
  // Pays a pending withdrawal out (the reserve leaves the system) or returns it to the balance; each once.
  DecisionOutcome Approve(std::int64_t id, std::string_view now_text);
  DecisionOutcome Reject(std::int64_t id, std::string_view now_text);

  // The member's withdrawals, newest first, at most `limit`.
  static std::vector<WithdrawalRecord> History(SqliteConnection& reader, std::int64_t member, std::int32_t limit);
  // Every pending withdrawal, oldest first.
  static std::vector<WithdrawalRecord> Pending(SqliteConnection& reader);

 private:
  DecisionOutcome Decide(std::int64_t id, bool pay, std::string_view now_text);

  GroupCommitWriter& writer_;
};

}  // namespace ludo::server::store
