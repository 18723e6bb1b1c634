// The settings of the account service's money: withdrawal limits, the e-pin plan catalogue, durable commits.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "server/store/pin_store.h"

namespace ludo::server::account {

struct MoneySettings {
  std::int32_t withdrawal_minimum = 100;
  std::int32_t withdrawal_daily_maximum = 50000;  // per member and UTC day
  std::int32_t max_pins_per_purchase = 100;
  // A purchase of the same plan and count by the same member within this time is a repeated press.
  std::int32_t pin_repeat_seconds = 3;
  std::vector<store::PinPlan> pin_plans = {{1, "Starter", 100}, {2, "Silver", 500}, {3, "Gold", 1000}};
  // Answer a withdrawal or purchase only once its commit is on disk (off: only for measuring the difference).
  bool durable_writes = true;
};

// The catalogue as written in a setting: "ID:NAME:PRICE" entries joined by ",", e.g. "1:Starter:100,2:Gold:1000";
// nothing when an entry is malformed, an id repeats, a price is negative or the list is empty.
std::optional<std::vector<store::PinPlan>> ParsePinPlans(std::string_view text);
std::string PinPlansText(const std::vector<store::PinPlan>& plans);
const store::PinPlan* FindPlan(const std::vector<store::PinPlan>& plans, std::int64_t id);

}  // namespace ludo::server::account
