// How a bot's guest connection becomes a member: the steps run between the guest login and the first table.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "protocol/messages.h"
#include "tools/ludo-bot/match_bot.h"

namespace ludo::bot {

struct SignInResult {
  bool failed = false;
  std::string name;  // the member's name once signed in
  std::string why;   // what failed
};

class SignIn {
 public:
  virtual ~SignIn() = default;
  // The connection is logged into the game zone as a guest.
  virtual void Begin(BotLink& link) = 0;
  // An extension answer while signing in: a result when the steps are over, nothing while they go on.
  virtual std::optional<SignInResult> OnResponse(BotLink& link, const protocol::ExtensionResponse& response) = 0;
};

// A bench member (a server run with --bench-commands): "BenchMember" with an amount makes the guest a member
// account holding at least that much, so it can pay a table's fee.
class BenchSignIn final : public SignIn {
 public:
  explicit BenchSignIn(std::int32_t amount) : amount_(amount) {}
  void Begin(BotLink& link) override;
  std::optional<SignInResult> OnResponse(BotLink& link, const protocol::ExtensionResponse& response) override;

 private:
  std::int32_t amount_;
};

}  // namespace ludo::bot
