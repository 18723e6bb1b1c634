// Every setting of ludo-server, and how defaults, the JSON settings file, LUDO_* variables and flags combine.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "server/account/account_routes.h"
#include "server/app/http_limits.h"
#include "server/core/core_settings.h"
#include "server/ludo/account_service.h"
#include "server/ludo/lobby_commands.h"
#include "server/ludo/match/match_settings.h"

namespace ludo::server::app {

struct Settings {
  CoreSettings core;
  ludo_ext::AccountSettings accounts;
  ludo_ext::LobbySettings lobby;
  match::MatchSettings match;
  std::string db = "ludo.db";
  std::string otp_notifier = "outbox";
  std::string otp_outbox = "ludo-otp-outbox.jsonl";
  unsigned hash_workers = 2;
  std::optional<std::uint16_t> http_port;  // none: no HTTP listener
  HttpLimits http;
  account::AccountServiceSettings account_service;  // served on the HTTP listener
  bool bench_commands = false;
  bool demo = false;  // seed the demo members at start
  std::string tournaments_file;   // the tournaments offered; empty: none
  bool demo_tournaments = false;  // a rolling schedule of demo tournaments
  std::vector<std::int32_t> level_income_percents = {3, 2, 1};
  bool parent_watchdog = false;
  std::string settings_file;
};

struct ParseResult {
  bool ok = true;
  bool help = false;
  std::string error;
};

// Applies, in order: built-in defaults < the JSON file named by --settings / LUDO_SETTINGS < LUDO_* < flags.
ParseResult LoadSettings(int argc, char** argv, char** environment, Settings& out);
std::string HelpText();

}  // namespace ludo::server::app
