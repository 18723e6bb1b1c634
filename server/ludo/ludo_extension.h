// Sets up the Ludo zones on a game server: the account commands, "ping" and the token-checked zone login.
#pragma once

#include <memory>

#include "protocol/match_names.h"
#include "server/core/game_server.h"
#include "server/ludo/account_service.h"

namespace ludo::server::ludo_ext {

using protocol::match::kComputerZone;
using protocol::match::kGameZone;

// The user property (bool) set while a user leaves its rooms because it logs out or lost its connection,
// so a room can tell that from leaving the room on purpose.
inline constexpr const char* kLoggingOutProperty = "loggingOut";

// The zone extension of both Ludo zones; later commands (lobby, tables, referee) register on `commands`.
class LudoZone final : public ZoneExtension {
 public:
  explicit LudoZone(AccountService& accounts) : accounts_(accounts) {}
  void Authenticate(GameServer& server, const LoginRequest& request, std::function<void(LoginDecision)> done) override;
  void OnUserLoggingOut(GameServer&, User& user) override { user.properties.PutBool(kLoggingOutProperty, true); }

 private:
  AccountService& accounts_;
};

// Owns what the zones need for as long as the server runs.
class LudoExtension {
 public:
  LudoExtension(GameServer& server, store::MemberStore& store, std::unique_ptr<OtpNotifier> notifier,
                AccountSettings settings, std::string server_key);
  AccountService& accounts() { return accounts_; }

 private:
  std::unique_ptr<OtpNotifier> notifier_;
  AccountService accounts_;
};

}  // namespace ludo::server::ludo_ext
