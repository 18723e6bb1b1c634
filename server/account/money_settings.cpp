// The e-pin plan catalogue's text form, read and written.
#include "server/account/money_settings.h"

#include <charconv>

namespace ludo::server::account {

namespace {
// Converts the plan catalogue between its setting text and a vector of plans. ParsePinPlans cuts
// the text at commas, reads both numbers through WholeNumber and asks FindPlan about the plans
// gathered so far, to refuse a repeated id. PinPlansText joins the plans into text again. One bad
// entry refuses the whole catalogue.
bool WholeNumber(std::string_view text, std::int32_t& out) {
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  return ec == std::errc() && end == text.data() + text.size();
}
}  // namespace

std::optional<std::vector<store::PinPlan>> ParsePinPlans(std::string_view text) {
  std::vector<store::PinPlan> plans;
  while (!text.empty()) {
    const std::size_t comma = text.find(',');
    const std::string_view entry = text.substr(0, comma);
    text = comma == std::string_view::npos ? std::string_view() : text.substr(comma + 1);
    // The first and last colon bound the name, so the name itself may hold colons: "7:A:B:50"
    // gives id 7, name "A:B" and price 50.
    const std::size_t first = entry.find(':'), last = entry.rfind(':');
    if (first == std::string_view::npos || first == last) return std::nullopt;
    store::PinPlan plan{0, std::string(entry.substr(first + 1, last - first - 1)), 0};
    if (!WholeNumber(entry.substr(0, first), plan.id) || !WholeNumber(entry.substr(last + 1), plan.price) ||
        plan.price < 0 || plan.name.empty() || FindPlan(plans, plan.id))
      return std::nullopt;
    plans.push_back(std::move(plan));
  }
  if (plans.empty()) return std::nullopt;
  return plans;
}

std::string PinPlansText(const std::vector<store::PinPlan>& plans) {
  std::string text;
  for (const store::PinPlan& plan : plans) {
    if (!text.empty()) text += ',';
    text.append(std::to_string(plan.id)).append(":").append(plan.name).append(":").append(std::to_string(plan.price));
  }
  return text;
}

// The pointer leads into `plans` and is good only while that vector is neither changed nor
// destroyed.
const store::PinPlan* FindPlan(const std::vector<store::PinPlan>& plans, std::int64_t id) {
  for (const store::PinPlan& plan : plans)
    if (plan.id == id) return &plan;
  return nullptr;
}

}  // namespace ludo::server::account
