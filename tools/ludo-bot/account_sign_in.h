// A bot that is a real member account: it signs up (confirming with the one-time password it reads from the
// server's outbox file) or logs in with its password, then collects the daily reward while its balance is below
// the table's fee.
#pragma once

#include <string>

#include "tools/ludo-bot/sign_in.h"

namespace ludo::bot {

struct Account {
  std::string username, password;
  bool exists = false;  // signed up already: log in instead
  std::string sponsor = {};  // named at sign-up (a confirmed member's user name); empty: none
};

class AccountSignIn final : public SignIn {
 public:
  AccountSignIn(Account account, std::string outbox_path, int fee);
  void Begin(BotLink& link) override;
  std::optional<SignInResult> OnResponse(BotLink& link, const protocol::ExtensionResponse& response) override;

 private:
  // Reads the outbox until it holds a code for the account, then confirms the account with it.
  void ConfirmWhenMailed(BotLink& link, int tries_left);
  void Ask(BotLink& link, const char* command, protocol::ParamObject params = {});
  std::optional<SignInResult> OnDetail(BotLink& link, const protocol::ParamObject& answer);
  SignInResult Failed(const std::string& command, const protocol::ParamObject& answer) const;

  Account account_;
  std::string outbox_path_;
  int fee_;
  bool rewarded_ = false;  // the daily reward was asked for once already
};

// The newest one-time password the outbox file (one JSON object a line) holds for the user name, or "".
std::string LatestOtp(const std::string& outbox_path, const std::string& username);

}  // namespace ludo::bot
