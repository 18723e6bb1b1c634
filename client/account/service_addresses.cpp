// The constant addresses, each family computed on its first use and forgotten by the test resets.
#include "client/account/service_addresses.h"

#include <optional>

#include "client/core/user_data.h"
#include "client/net/sfs.h"
#include "client/platform/static_state.h"

namespace ludo {
namespace {

// Builds two groups of constant texts, most of them addresses made by appending fixed paths to
// SFS::databaseAddress(), and hands them out by reference. An accessor goes through Game() or
// Service(), which fills its optional on the first call and returns the same struct afterwards.
// The groups are independent: using or resetting one leaves the other alone.
struct GameUrls {
  std::string loginUrl, signUpURL, gameBegin, secretKey;
};

struct ServiceUrls {
  std::string baseUrl, amount, loginUrl, wallet, applogs, gamelogs, newWallet, tables;
};

std::optional<GameUrls> g_game;
std::optional<ServiceUrls> g_service;
// Runs during static initialisation, so both groups join the registered resets; a further cached
// group would need its own line here.
const bool g_registered = StaticState::Register([] {
  GameURL::ResetClassState();
  ServiceUrl::ResetClassState();
});

const GameUrls& Game() {
  (void)g_registered;
  if (!g_game) {
    const std::string& base = SFS::databaseAddress();
    g_game = GameUrls{base + "/api/AccountAPI", base + "/api/AccountAPI/User_Register",
                      base + "/api/AccountAPI/Game_Begin", UserData::secretKey()};
  }
  return *g_game;
}

const ServiceUrls& Service() {
  (void)g_registered;
  if (!g_service) {
    const std::string& base = SFS::databaseAddress();
    // Filled by position, so the order must follow the members of ServiceUrls; all are strings,
    // and a swapped pair would still compile.
    g_service = ServiceUrls{base,           "13Suhfq6183-Ipgt", base + "players/", base + "v2/player/wallet",
                            base + "applogs", base + "gamelogs", base + "v2/player/", base + "ludo/player?id="};
  }
  return *g_service;
}

}  // namespace

const std::string& GameURL::loginUrl() { return Game().loginUrl; }
const std::string& GameURL::signUpURL() { return Game().signUpURL; }
const std::string& GameURL::gameBegin() { return Game().gameBegin; }
const std::string& GameURL::secretKey() { return Game().secretKey; }
// Destroys the stored strings, so a reference taken from an accessor before the reset must not be
// used after it.
void GameURL::ResetClassState() { g_game.reset(); }

const std::string& ServiceUrl::baseUrl() { return Service().baseUrl; }
const std::string& ServiceUrl::amount() { return Service().amount; }
const std::string& ServiceUrl::loginUrl() { return Service().loginUrl; }
const std::string& ServiceUrl::wallet() { return Service().wallet; }
const std::string& ServiceUrl::applogs() { return Service().applogs; }
const std::string& ServiceUrl::gamelogs() { return Service().gamelogs; }
const std::string& ServiceUrl::newWallet() { return Service().newWallet; }
const std::string& ServiceUrl::tables() { return Service().tables; }
void ServiceUrl::ResetClassState() { g_service.reset(); }

}  // namespace ludo
