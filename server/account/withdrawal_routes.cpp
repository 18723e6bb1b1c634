// Withdrawal routes: the amount checked, reserved through the writer, answered with the wallet's new figures.
#include "server/account/withdrawal_routes.h"

#include <string>

#include "server/account/account_error.h"
#include "server/account/wallet_figures.h"
#include "server/account/whole_number.h"
#include "server/ludo/user_detail.h"
#include "server/ludo/wall_clock.h"

namespace ludo::server::account {

namespace {

// Takes withdrawal requests and lists past ones. RequestWithdrawal parses the amount and fixes the
// time and limits, then queues a write that reserves the amount and, on success, reads the
// wallet's figures in the same transaction. ReserveAnswer turns the result into a wallet record or
// a "Sorry" text once the commit is done. History is a plain read of at most kHistoryRows rows.
constexpr std::int32_t kHistoryRows = 100;

// The history shows the state as a word with a capital.
std::string StateText(const std::string& state) {
  // A state other than these two shows as "Pending".
  if (state == "paid") return "Paid";
  if (state == "rejected") return "Rejected";
  return "Pending";
}

// A refusal the member's screen shows verbatim: the client looks for "Sorry" in the body.
AccountAnswer Sorry(std::string text) {
  AccountAnswer answer = AccountAnswer::Text("Sorry, " + text);
  answer.status = 409;
  return answer;
}

// The reserve and the wallet's figures, both read in the writer's transaction: they show this withdrawal.
struct Reserved {
  store::WithdrawalRequest request;
  WalletFigures figures;
};

// Limits, amount and time are the ones the reserve was made with, so the answer's text agrees with
// the decision.
AccountAnswer ReserveAnswer(const Reserved& reserved, const store::WithdrawalLimits& limits,
                            const AuthenticatedMember& member, std::int32_t amount, const std::string& now) {
  switch (reserved.request.outcome) {
    case store::WithdrawalOutcome::kBelowMinimum:
      return Sorry("the smallest withdrawal is " + std::to_string(limits.minimum) + ".");
    case store::WithdrawalOutcome::kAboveDailyMaximum:
      return Sorry("you may withdraw at most " + std::to_string(limits.daily_maximum) + " a day; " +
                   std::to_string(reserved.request.left_today) + " is left for today.");
    case store::WithdrawalOutcome::kOverBalance: return Sorry("your balance is too low for this withdrawal.");
    case store::WithdrawalOutcome::kNoMember: throw AccountError(404, "no such member");
    case store::WithdrawalOutcome::kReserved: break;
  }
  // The shared wallet record leaves the request's fields empty; this request's amount, state and
  // time are filled in over it.
  nlohmann::json record = WalletRecord(member, reserved.figures);
  record["requestAmt"] = std::to_string(amount);
  record["status"] = "Pending";
  record["requestdate"] = record["date"] = now;
  return AccountAnswer::Json({{"balance", record}});
}

// Answered once the reserve is on disk; no thread waits for the commit meanwhile.
void RequestWithdrawal(AccountMoney& money, AccountRequest& r, AccountReply reply) {
  const auto parsed = PositiveWholeNumber(r.Field("requestAmt"), INT32_MAX);
  // Thrown before anything is queued; the text still begins with "Sorry" because the client looks
  // for that word.
  if (!parsed) throw AccountError(400, "Sorry, requestAmt must be a whole number above zero.");
  const auto amount = static_cast<std::int32_t>(*parsed);
  const std::string now = ludo_ext::UtcText(ludo_ext::WallClockNow());
  // Cut from `now` and not from a second clock reading, so both fall on the same UTC day even at
  // midnight: "2030-05-07 13:45:10" gives "2030-05-07 00:00:00".
  const std::string day_start = now.substr(0, 10) + " 00:00:00";
  const store::WithdrawalLimits limits = money.withdrawal_limits();
  // A reference here, but the reply callback's [=] copies the member itself, so the answer does
  // not depend on the request living until the commit.
  const AuthenticatedMember& member = r.member();
  money.WriteThenReply(
      std::move(reply),
      [=, id = member.id](store::SqliteConnection& db) {
        // The figures are read after the reserve on the same connection. From a balance of 1000, a
        // withdrawal of 300 shows net income 700 and 300 more withdrawn, with total income
        // unchanged. For other outcomes they stay zero and ReserveAnswer does not use them.
        Reserved reserved{store::WithdrawalStore::Reserve(db, id, amount, limits, now, day_start), {}};
        if (reserved.request.outcome == store::WithdrawalOutcome::kReserved)
          reserved.figures = ReadWalletFigures(db, id);
        return reserved;
      },
      [=](const Reserved& reserved) { return ReserveAnswer(reserved, limits, member, amount, now); });
}

AccountAnswer History(AccountRequest& r) {
  nlohmann::json rows = nlohmann::json::array();
  for (const store::WithdrawalRecord& w : store::WithdrawalStore::History(r.reader(), r.member().id, kHistoryRows))
    rows.push_back({{"userID", w.username},
                    {"requestAmt", std::to_string(w.amount)},
                    {"fname", w.name},
                    {"status", StateText(w.state)},
                    {"requestdate", w.requested_at}});
  return AccountAnswer::Json({{"w", rows}});
}

}  // namespace

// The request route shares ownership of `money`, so the writer outlives this call; the history
// needs just the request's reader.
void AddWithdrawalRoutes(AccountRoutes& routes, std::shared_ptr<AccountMoney> money) {
  routes.PostQueued("/api/BankTransferDetails/Withdral_click", Access::MemberNamedBy("userid"),
                    [money](AccountRequest& r, AccountReply reply) { RequestWithdrawal(*money, r, std::move(reply)); });
  routes.Get("/api/BankTransferDetails/WithdrawlHistoryList", Access::MemberNamedBy("userid"), History);
}

}  // namespace ludo::server::account
