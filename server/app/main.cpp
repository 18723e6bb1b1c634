// ludo-server: reads the settings, opens the store, sets up the zones and runs the io thread until a signal.
#include <sys/prctl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <iostream>

#include "server/account/account_endpoints.h"
#include "server/app/admin_command.h"
#include "server/app/check_ledger_command.h"
#include "server/app/data_folder.h"
#include "server/app/http_listener.h"
#include "server/app/http_routes.h"
#include "server/app/listen_address.h"
#include "server/app/settings.h"
#include "server/app/tournaments_file.h"
#include "server/core/game_server.h"
#include "server/core/log.h"
#include "server/ludo/bench_commands.h"
#include "server/ludo/demo_members.h"
#include "server/ludo/lobby_commands.h"
#include "server/ludo/ludo_extension.h"
#include "server/ludo/match/table_desk.h"
#include "server/ludo/match/tournament_hall.h"
#include "server/ludo/secrets.h"
#include "server/ludo/user_detail.h"
#include "server/ludo/wall_clock.h"
#include "server/store/sqlite_connection.h"
#include "server/store/sqlite_store.h"

namespace {

// The server's secret key beside the database (one-time passwords are stored under it).
constexpr const char* kServerKeyFile = "ludo-server.key";

// Allows as many open files as the hard limit permits, for many connections.
void RaiseFileLimit() {
  rlimit limit{};
  if (getrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur < limit.rlim_max) {
    limit.rlim_cur = limit.rlim_max;
    setrlimit(RLIMIT_NOFILE, &limit);
  }
}

int Run(const ludo::server::app::Settings& settings) {
  using namespace ludo::server;
  if (!ludo_ext::InitSecrets()) {
    LogLine("libsodium failed to start");
    return 1;
  }
  const pid_t parent = getppid();
  if (settings.parent_watchdog) {
    prctl(PR_SET_PDEATHSIG, SIGTERM);
    if (getppid() != parent) return 0;  // the parent died before the watchdog was in place
  }
  RaiseFileLimit();
  std::signal(SIGPIPE, SIG_IGN);

  store::TuneSqliteForManyThreads();
  const std::string data_folder = app::PrepareDataFolder(settings.db);
  store::SqliteStore store(settings.db);
  store.SetLevelIncomePercents(settings.level_income_percents);
  // Before any connection: a match the last run left unfinished gives every seat its fee back, once.
  const int refunded = store.RefundOpenEscrows(ludo_ext::UtcText(ludo_ext::WallClockNow()));
  LogLine("refunded " + std::to_string(refunded) + " open escrow" + (refunded == 1 ? "" : "s") +
          " of matches left unfinished");
  // Before the desk and the hall, whose timers run on it: they are gone before it is.
  asio::io_context io(1);
  // Before the server: the referees in its rooms use the tables' desk until the server is gone.
  match::TableDesk tables(store, settings.match);
  const auto started = match::TournamentHall::Clock::now();
  match::TournamentHall tournaments(store, settings.match, app::ReadTournamentsFile(settings.tournaments_file, started),
                                    settings.demo_tournaments, started);
  GameServer server(io, settings.core, settings.hash_workers);
  ludo_ext::LudoExtension ludo(server, store, ludo_ext::MakeOtpNotifier(settings.otp_notifier, settings.otp_outbox),
                               settings.accounts, ludo_ext::LoadOrCreateServerKey(data_folder + "/" + kServerKeyFile));
  ludo_ext::LobbyCommands lobby(store, settings.lobby);
  lobby.Register(server);
  tables.Register(server);
  tournaments.Register(server);
  if (settings.bench_commands) ludo_ext::AddBenchCommands(server, store);
  if (settings.demo) ludo_ext::SeedDemoMembers(store);

  // Caught from before "listening on" is printed: whoever reads that line may stop the server at once.
  asio::signal_set signals(io, SIGINT, SIGTERM);
  signals.async_wait([&](const asio::error_code& ec, int signal) {
    if (ec) return;
    LogLine(std::string("received ") + (signal == SIGINT ? "SIGINT" : "SIGTERM"));
    server.Shutdown("The server is shutting down", [&io] { io.stop(); });
  });
  const std::uint16_t port = server.Start();
  app::WarnIfExposed(settings.core.host, "the game listener (plain TCP)");
  // Before the listener, which serves its routes until it is gone.
  account::AccountServiceSettings account_settings = settings.account_service;
  account_settings.password_jobs = settings.hash_workers;
  account::AccountRoutes account_routes(account_settings, settings.db);
  account::AddAccountEndpoints(account_routes);
  std::unique_ptr<app::HttpListener> http;
  if (settings.http_port) {
    http = std::make_unique<app::HttpListener>(settings.core.host, *settings.http_port, settings.http);
    app::AddHealthRoute(*http);
    app::AddAccountRoutes(*http, account_routes);
    app::AddActivationPage(*http, settings.account_service);
    http->Start();
    LogLine("HTTP listener on " + settings.core.host + ":" + std::to_string(http->port()));
    app::WarnIfExposed(settings.core.host, "the HTTP listener (plain http)");
    if (settings.account_service.api_key.empty()) LogLine("account web service off: no api_key is set");
  }
  LogLine("ludo-server started; database " + settings.db + (settings.bench_commands ? "; bench commands on" : ""));
  std::printf("listening on %s:%u\n", settings.core.host.c_str(), static_cast<unsigned>(port));
  if (http) std::printf("http listening on %s:%u\n", settings.core.host.c_str(), static_cast<unsigned>(http->port()));
  std::fflush(stdout);

  io.run();
  LogLine("ludo-server stopped");
  return 0;
}

}  // namespace

int main(int argc, char** argv, char** envp) {
  ludo::server::app::UsePrivateUmask();
  if (argc > 1 && std::string_view(argv[1]) == ludo::server::app::kCheckLedgerCommand)
    return ludo::server::app::RunCheckLedger(std::vector<std::string>(argv + 2, argv + argc), std::cout, std::cerr);
  if (argc > 1 && std::string_view(argv[1]) == ludo::server::app::kAdminCommand)
    return ludo::server::app::RunAdmin(std::vector<std::string>(argv + 2, argv + argc), envp, std::cout, std::cerr);
  ludo::server::app::Settings settings;
  const auto parsed = ludo::server::app::LoadSettings(argc, argv, envp, settings);
  if (parsed.help) {
    std::cout << ludo::server::app::HelpText();
    return 0;
  }
  if (!parsed.ok) {
    std::cerr << "ludo-server: " << parsed.error << "\n";
    return 2;
  }
  try {
    return Run(settings);
  } catch (const std::exception& e) {
    std::cerr << "ludo-server: " << e.what() << "\n";
    return 1;
  }
}
