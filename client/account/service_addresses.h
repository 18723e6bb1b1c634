// GameURL and ServiceUrl: the constant addresses of the account web service, computed once from its base address.
#pragma once

#include <string>

namespace ludo {

// The account paths of the game's own requests. The values are taken on first use from the base address and the
// API key of that moment; a later change of either does not reach them.
class GameURL {
 public:
  static const std::string& loginUrl();   // base + "/api/AccountAPI"
  static const std::string& signUpURL();  // base + "/api/AccountAPI/User_Register"
  static const std::string& gameBegin();  // base + "/api/AccountAPI/Game_Begin" (no request sends it)
  static const std::string& secretKey();  // the API key

  static void ResetClassState();
};

// The second family of player and wallet addresses, joined to the base address with no separator. No request of
// the client sends them; they are kept as the constants other deployments name.
class ServiceUrl {
 public:
  static const std::string& baseUrl();
  static const std::string& amount();  // a fixed text, not an address
  static const std::string& loginUrl();
  static const std::string& wallet();
  static const std::string& applogs();
  static const std::string& gamelogs();
  static const std::string& newWallet();
  static const std::string& tables();

  static void ResetClassState();
};

}  // namespace ludo
