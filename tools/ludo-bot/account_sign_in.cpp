// The account sign-in: names::kSignUp and names::kVerifyOtp or names::kLogin, then names::kGetUserDetail and
// names::kGetRewards.
#include "tools/ludo-bot/account_sign_in.h"

#include <fstream>
#include <nlohmann/json.hpp>

#include "protocol/lobby_names.h"

namespace ludo::bot {

namespace pr = protocol;
namespace names = protocol::lobby;
namespace key = protocol::lobby::key;

namespace {
// Signs a bot in as a chain of requests in which each answer picks the next one. Begin sends a
// login or a sign-up; OnResponse leads from there through the one-time password, if one is needed,
// to the user detail. OnDetail is the gate at the end: it compares the balance with the fee and
// finishes, fails, or asks once for the reward and comes round again. An empty optional means the
// sign-in is still going on.
constexpr const char* kAppVersion = "1.0";
// The outbox is read this often, this many times, for the code of a new account.
constexpr std::chrono::milliseconds kOutboxPoll{200};
// With 200 ms between reads, 50 waits give the code about 10 seconds to arrive.
constexpr int kOutboxTries = 50;
}  // namespace

std::string LatestOtp(const std::string& outbox_path, const std::string& username) {
  std::ifstream in(outbox_path);
  std::string line, code;
  while (std::getline(in, line)) {
    // Exceptions are off here, so a line that is not valid JSON, such as one still being written,
    // fails the is_object test and is skipped.
    const auto j = nlohmann::json::parse(line, nullptr, false);
    if (j.is_object() && j.value("username", "") == username) code = j.value("otp", "");
  }
  return code;
}

AccountSignIn::AccountSignIn(Account account, std::string outbox_path, int fee)
    : account_(std::move(account)), outbox_path_(std::move(outbox_path)), fee_(fee) {}

void AccountSignIn::Ask(BotLink& link, const char* command, pr::ParamObject params) {
  link.Send(pr::ExtensionRequest{command, pr::kNoRoom, std::move(params)});
}

void AccountSignIn::Begin(BotLink& link) {
  pr::ParamObject p;
  p.PutUtfString(key::kUserName, account_.username);
  p.PutUtfString(key::kPassword, account_.password);
  p.PutUtfString(key::kVersion, kAppVersion);
  // An existing account needs no more than name, password and version; the fields below go with a
  // sign-up only.
  if (account_.exists) return Ask(link, names::kLogin, std::move(p));
  p.PutUtfString(key::kName, account_.username);
  p.PutUtfString(key::kEmail, account_.username + "@bots.invalid");
  if (!account_.sponsor.empty()) p.PutUtfString(key::kSponsor, account_.sponsor);
  Ask(link, names::kSignUp, std::move(p));
}

SignInResult AccountSignIn::Failed(const std::string& command, const pr::ParamObject& answer) const {
  return {true, "", command + " for " + account_.username + ": " + answer.GetUtfString(key::kMessage)};
}

// Each retry is a fresh call through link.Wait with one try fewer, so the thread is never blocked.
// When the tries run out the request goes out with an empty code, and the answer to it decides how
// the sign-in ends.
void AccountSignIn::ConfirmWhenMailed(BotLink& link, int tries_left) {
  const std::string code = LatestOtp(outbox_path_, account_.username);
  if (code.empty() && tries_left > 0)
    return link.Wait(kOutboxPoll, [this, &link, tries_left] { ConfirmWhenMailed(link, tries_left - 1); });
  pr::ParamObject p;
  p.PutUtfString(key::kUserName, account_.username);
  p.PutUtfString(key::kOtp, code);
  Ask(link, names::kVerifyOtp, std::move(p));
}

std::optional<SignInResult> AccountSignIn::OnResponse(BotLink& link, const pr::ExtensionResponse& r) {
  const pr::ParamObject& a = r.params;
  if (r.command == names::kSignUp || r.command == names::kLogin) {
    if (!a.GetBool(key::kStatus)) return Failed(r.command, a);
    // A new account, or one never confirmed, is confirmed first; a session token means it is logged in.
    if (!a.ContainsKey(key::kSessionToken)) {
      ConfirmWhenMailed(link, kOutboxTries);
      return std::nullopt;
    }
    Ask(link, names::kGetUserDetail);
    return std::nullopt;
  }
  if (r.command == names::kVerifyOtp) {
    if (!a.GetBool(key::kStatus)) return Failed(r.command, a);
    Ask(link, names::kGetUserDetail);
    return std::nullopt;
  }
  if (r.command == names::kGetUserDetail) return OnDetail(link, a);
  if (r.command == names::kGetRewards) {
    // Too early for a reward is no failure while the balance pays the fee; OnDetail decides.
    Ask(link, names::kGetUserDetail);
    return std::nullopt;
  }
  return std::nullopt;
}

std::optional<SignInResult> AccountSignIn::OnDetail(BotLink& link, const pr::ParamObject& answer) {
  if (!answer.GetBool(key::kStatus)) return Failed(names::kGetUserDetail, answer);
  const auto detail = nlohmann::json::parse(answer.GetUtfString(key::kUserData), nullptr, false);
  // User data that does not parse, or has no amount, counts as a balance of 0.
  const int amount = detail.is_object() ? detail.value("amount", 0) : 0;
  if (amount >= fee_) return SignInResult{false, account_.username, ""};
  if (rewarded_)
    return SignInResult{true, "",
                        account_.username + " holds " + std::to_string(amount) + ", less than the fee of " +
                            std::to_string(fee_) + ", and its daily reward is not due"};
  // Limits the loop to one reward. With a fee of 500 and a balance of 300, the first pass asks for
  // the reward; if the second pass still finds less than 500, the check above ends the sign-in as
  // failed.
  rewarded_ = true;
  Ask(link, names::kGetRewards);
  return std::nullopt;
}

}  // namespace ludo::bot
