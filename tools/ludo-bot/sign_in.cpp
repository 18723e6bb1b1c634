// The bench member's sign-in.
#include "tools/ludo-bot/sign_in.h"

#include "protocol/lobby_names.h"

namespace ludo::bot {

namespace pr = protocol;
namespace names = protocol::lobby;

// Signs in with a single request carrying the wanted amount, whose answer OnResponse turns into
// either the member's name or a failure with its reason.
void BenchSignIn::Begin(BotLink& link) {
  pr::ParamObject p;
  p.PutInt(names::key::kAmount, amount_);
  link.Send(pr::ExtensionRequest{names::kBenchMember, pr::kNoRoom, std::move(p)});
}

std::optional<SignInResult> BenchSignIn::OnResponse(BotLink&, const pr::ExtensionResponse& r) {
  // Answers to other commands leave the sign-in going.
  if (r.command != names::kBenchMember) return std::nullopt;
  if (!r.params.GetBool(names::key::kStatus))
    return SignInResult{true, "", "BenchMember refused (is --bench-commands on?)"};
  return SignInResult{false, r.params.GetUtfString(names::key::kName), ""};
}

}  // namespace ludo::bot
