// E-pin routes: the balance, a purchase through the writer (a repeated press answered from the first), the lists.
#include "server/account/pin_routes.h"

#include <chrono>
#include <string>

#include "server/account/account_error.h"
#include "server/account/whole_number.h"
#include "server/ludo/user_detail.h"
#include "server/ludo/wall_clock.h"

namespace ludo::server::account {

namespace {

// Answers a member's pin balance, pin purchases and the transfer and activation lists. The reads
// use the request's reader and answer directly. BuyPins instead checks the form, refuses bad input
// at once, and hands the writer two callbacks: one buys on the writer's connection, the other
// passes the outcome to PurchaseAnswer for the reply. Numbers leave as decimal strings in the
// JSON.
constexpr std::int32_t kListRows = 100;

std::int64_t NowMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
      .count();
}

// A refusal of a purchase: the screen shows `msg` whatever the status, the service's other refusals carry
// `message`.
AccountAnswer PurchaseRefused(int status, const std::string& text, std::optional<std::int64_t> balance = {}) {
  nlohmann::json body{{"message", text}, {"msg", text}};
  // The balance goes in only when the caller knows it: a refusal over the form's fields is made
  // before any balance is read.
  if (balance) body["netbalance"] = std::to_string(*balance);
  return AccountAnswer{status, body.dump(), "application/json"};
}

AccountAnswer NetBalance(AccountRequest& r) {
  const auto balance = store::PinStore::NetBalance(r.reader(), r.member().id);
  if (!balance) throw AccountError(404, "no such member");
  return AccountAnswer::Json({{"netbalance", std::to_string(*balance)}});
}

// Maps the store's outcome to a reply. Too low a balance gives 409 with the current balance, so
// the screen can show both the price and what is there.
AccountAnswer PurchaseAnswer(const store::PinPurchase& purchase, const store::PinPlan& plan, std::int32_t count) {
  switch (purchase.outcome) {
    case store::PinPurchaseOutcome::kOverBalance:
      return PurchaseRefused(409,
                             "Your net balance is too low: " + std::to_string(count) + " " + plan.name +
                                 " pins cost " + std::to_string(purchase.total) + ".",
                             purchase.net_balance);
    case store::PinPurchaseOutcome::kNoMember: throw AccountError(404, "no such member");
    case store::PinPurchaseOutcome::kBought:
    case store::PinPurchaseOutcome::kRepeated: break;  // a repeated press gets the first purchase's answer
  }
  // A repeat has the same plan and count as the first purchase, so the text built from this
  // request fits both; the total and balance come from the purchase record.
  return AccountAnswer::Json(
      {{"msg", std::to_string(count) + " " + plan.name + " pins bought for " + std::to_string(purchase.total) + "."},
       {"netbalance", std::to_string(purchase.net_balance)}});
}

// Answered once the purchase is on disk; no thread waits for the commit meanwhile.
void BuyPins(AccountMoney& money, AccountRequest& r, AccountReply reply) {
  const MoneySettings& settings = money.settings();
  // With a maximum of 100, "100" passes, while "101", "0" and an empty field are refused before
  // anything is queued.
  const auto count = PositiveWholeNumber(r.Field("noofpin"), settings.max_pins_per_purchase);
  if (!count)
    return reply(PurchaseRefused(400, "The number of pins must be a whole number from 1 to " +
                                          std::to_string(settings.max_pins_per_purchase) + "."));
  const auto plan_id = PositiveWholeNumber(r.Field("planid"), INT32_MAX);
  // A plan id that is not a number and one that is not in the catalogue both end as null here and
  // get the same refusal.
  const store::PinPlan* found = plan_id ? FindPlan(settings.pin_plans, *plan_id) : nullptr;
  if (!found) return reply(PurchaseRefused(400, "There is no such plan."));
  // Copied because the callbacks below run later and capture by value: capturing `found` would
  // copy just the pointer into the settings.
  const store::PinPlan plan = *found;
  // The times are taken before the write is queued, so a wait for the writer does not move them.
  const std::int64_t member = r.member().id, now_ms = NowMs();
  // Widened before multiplying: 3 seconds become 3000 ms, and a setting above 2147483 seconds
  // would overflow 32 bits.
  const std::int64_t repeat_ms = std::int64_t{settings.pin_repeat_seconds} * 1000;
  const std::string now = ludo_ext::UtcText(ludo_ext::WallClockNow());
  money.WriteThenReply(
      std::move(reply),
      [=, count = *count](store::SqliteConnection& db) {
        return store::PinStore::BuyIn(db, member, plan, count, now_ms, repeat_ms, now);
      },
      [plan, count = *count](const store::PinPurchase& purchase) { return PurchaseAnswer(purchase, plan, count); });
}

AccountAnswer Transfers(AccountRequest& r) {
  // Made an array explicitly: a default json value is null, so a member without transfers would
  // get null in place of an empty list.
  nlohmann::json rows = nlohmann::json::array();
  for (const store::PinTransferRecord& t : store::PinStore::Transfers(r.reader(), r.member().id, kListRows))
    rows.push_back({{"noofpin", std::to_string(t.count)},
                    {"planid", std::to_string(t.plan_id)},
                    {"amount", std::to_string(t.amount)},
                    {"id", std::to_string(t.id)},
                    {"uid", std::to_string(t.member_id)},
                    {"userid", t.username},
                    {"plan_name", t.plan_name},
                    {"remark", t.remark},
                    {"edate", t.created_at},
                    {"fname", t.name}});
  return AccountAnswer::Json({{"f", rows}});
}

AccountAnswer Activations(AccountRequest& r) {
  nlohmann::json rows = nlohmann::json::array();
  for (const store::ActivationRecord& a : store::PinStore::Activations(r.reader(), r.member().id, kListRows))
    rows.push_back({{"name", a.name}, {"date", a.date}, {"plan_name", a.plan_name}, {"remark", a.remark}});
  return AccountAnswer::Json(rows);
}

}  // namespace

// The purchase handler holds its own share of `money`, which keeps the writer alive as long as the
// route exists.
void AddPinRoutes(AccountRoutes& routes, std::shared_ptr<AccountMoney> money) {
  routes.Get("/api/Funds/BindEwelate", Access::MemberNamedBy("userid"), NetBalance);
  // The form names no member: the bearer token's member buys.
  routes.PostQueued("/api/Funds/CalculateAmountByPin", Access::TokenMember(),
                    [money](AccountRequest& r, AccountReply reply) { BuyPins(*money, r, std::move(reply)); });
  routes.Get("/api/Funds/DisplayFundsTransferByAdmin", Access::MemberNamedBy("userid"), Transfers);
  routes.Get("/api/Activation/Activation_History", Access::MemberNamedBy("userid"), Activations);
}

}  // namespace ludo::server::account
