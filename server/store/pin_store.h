// E-pins: bought against the balance (a repeated press answered from the first), given by the operator; activations.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "server/store/group_commit_writer.h"
#include "server/store/sqlite_connection.h"

namespace ludo::server::store {

// The reason of a purchase's ledger row; the ledger check reads it back.
inline constexpr std::string_view kPinPurchaseReason = "pin_purchase";

// One plan of the catalogue (a setting): its pins cost `price` each.
struct PinPlan {
  std::int32_t id = 0;
  std::string name;
  std::int32_t price = 0;
};

enum class PinPurchaseOutcome { kBought, kRepeated, kOverBalance, kNoMember };

struct PinPurchase {
  PinPurchaseOutcome outcome = PinPurchaseOutcome::kNoMember;
  std::int64_t id = 0;           // the purchase (for kRepeated: the earlier one that answers)
  std::int64_t total = 0;        // what it cost
  std::int64_t net_balance = 0;  // the balance it left
};

struct PinTransferRecord {
  std::int64_t id = 0;
  std::int64_t member_id = 0;
  std::string username;
  std::string name;
  std::int32_t plan_id = 0;
  std::string plan_name;
  std::int32_t count = 0;
  std::int64_t amount = 0;  // the pins' worth at the plan's price
  std::string remark;
  std::string created_at;
};

struct ActivationRecord {
  std::string name;  // the member's name
  std::string date;
  std::string plan_name;
  std::string remark;
};

class PinStore {
 public:
  // Writes go through the writer and return once committed; lists read through the caller's connection.
  explicit PinStore(GroupCommitWriter& writer) : writer_(writer) {}

  // Debits count * price with a ledger row and makes the pins, in one transaction. When the member made a
  // purchase of the same plan and count within repeat_window_ms before now_ms, nothing is bought and that
  // purchase answers (kRepeated): a double press buys once. Check and purchase run in the one writer's
  // transaction, so two requests at once cannot both buy.
  PinPurchase Buy(std::int64_t member, const PinPlan& plan, std::int32_t count, std::int64_t now_ms,
                  std::int64_t repeat_window_ms, std::string_view now_text);
  // The same purchase, run inside a transaction of the writer's that the caller queued (GroupCommitWriter::Enqueue).
  static PinPurchase BuyIn(SqliteConnection& db, std::int64_t member, const PinPlan& plan, std::int32_t count,
                           std::int64_t now_ms, std::int64_t repeat_window_ms, std::string_view now_text);
  // The operator gives a member pins (nothing is debited); nothing when the member does not exist.
  std::optional<PinTransferRecord> Transfer(std::string_view username, const PinPlan& plan, std::int32_t count,
                                            std::string_view remark, std::string_view now_text);
  // Records that a member's account was activated on a plan; false when the member does not exist.
  bool RecordActivation(std::string_view username, std::string_view plan_name, std::string_view remark,
                        std::string_view now_text);

  // The member's balance; nothing when it does not exist.
  static std::optional<std::int64_t> NetBalance(SqliteConnection& reader, std::int64_t member);
  static std::int64_t PinCount(SqliteConnection& reader, std::int64_t member);
  // Newest first, at most `limit`.
  static std::vector<PinTransferRecord> Transfers(SqliteConnection& reader, std::int64_t member, std::int32_t limit);
  static std::vector<ActivationRecord> Activations(SqliteConnection& reader, std::int64_t member, std::int32_t limit);

 private:
  GroupCommitWriter& writer_;
};

}  // namespace ludo::server::store
