// Registers the Ludo zones and their commands.
#include "server/ludo/ludo_extension.h"

#include "protocol/lobby_names.h"

namespace ludo::server::ludo_ext {

void LudoZone::Authenticate(GameServer&, const LoginRequest& request, std::function<void(LoginDecision)> done) {
  accounts_.Authenticate(request, done);
}

LudoExtension::LudoExtension(GameServer& server, store::MemberStore& store, std::unique_ptr<OtpNotifier> notifier,
                             AccountSettings settings, std::string server_key)
    : notifier_(std::move(notifier)), accounts_(server, store, *notifier_, std::move(settings), std::move(server_key)) {
  for (const char* name : {kGameZone, kComputerZone}) {
    auto zone = std::make_shared<LudoZone>(accounts_);
    accounts_.Register(zone->commands);
    // Keep-alive of the client: counts as activity; there is no answer.
    zone->commands.Add(protocol::lobby::kPing, Access::kGuest, [](Request&) {});
    server.AddZone(name, zone);
  }
}

}  // namespace ludo::server::ludo_ext
