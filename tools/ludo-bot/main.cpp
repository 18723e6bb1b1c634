// ludo-bot: one to four bot members that sit at a table of a running ludo-server and play its matches by the
// strong rule, so that one person can play an online money match alone.
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "rules/seeded_random.h"
#include "tools/ludo-bot/bot_accounts.h"
#include "tools/ludo-bot/bot_connection.h"

namespace {

using namespace ludo::bot;

// Runs a group of bots in one process on one thread. Parse fills the settings from flag and value
// pairs; main then loads or creates the accounts, or uses bench members instead, and starts one
// BotConnection per bot on a shared io_context. A Teller for each bot prints what it does. A timer
// looks at the connections at short intervals and stops the loop when all are closed or one is
// lost, which also decides the exit status.
struct Settings {
  std::string host = "127.0.0.1";
  std::uint16_t port = 9933;
  int bots = 1;
  int players = 0;  // 0: one seat more than the bots, for the person
  int fee = 500;
  Pace pace = Pace::kHuman;
  int matches = 0;
  std::string accounts = "ludo-bots.txt";
  std::string outbox = "ludo-otp-outbox.jsonl";
  std::string prefix = "bot.";
  int bench_amount = 0;  // above 0: bench members of that balance instead of accounts
  std::string sponsor;   // the sponsor new bot accounts name at sign-up
};

const char* kUsage =
    "Usage: ludo-bot [--host H] [--port P] [--bots 1..4] [--players 2|4] [--fee F] [--pace human|flat]\n"
    "                [--matches M] [--accounts FILE] [--outbox FILE] [--prefix NAME] [--bench-amount A]\n"
    "                [--sponsor NAME]\n"
    "Bot members that ask for a table of --players (default: one more than --bots) and --fee (500) and play\n"
    "each match to its end by the strong rule, then the next one (--matches M stops after M; 0, the default,\n"
    "never). Each bot is the account <prefix>1, <prefix>2, ...: signed up on the first run (confirmed with the\n"
    "one-time password read from the server's --outbox file) and logged in with the password kept in\n"
    "--accounts (mode 0600) later; it collects its daily reward when its balance is below the fee.\n"
    "--sponsor NAME: new accounts sign up in the team of that confirmed member (accounts made before keep theirs).\n"
    "--bench-amount A: bench members holding A instead (a server with --bench-commands).\n"
    "--pace flat (no waits) needs a server without the message limit (--max-messages-per-second 0).\n"
    "Each line printed says what a bot did. The program ends with status 0 when every bot is done, and with 1,\n"
    "stopping the others, as soon as one bot cannot go on (its table would never fill).\n";

// Takes the arguments two at a time and returns false for an unknown flag or pace. atoi turns text
// that is no number into 0, which the range check at the end refuses for --bots, --port and --fee.
bool Parse(int argc, char** argv, Settings& s) {
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string_view flag = argv[i];
    const char* value = argv[i + 1];
    if (flag == "--host") s.host = value;
    else if (flag == "--port") s.port = static_cast<std::uint16_t>(std::atoi(value));
    else if (flag == "--bots") s.bots = std::atoi(value);
    else if (flag == "--players") s.players = std::atoi(value);
    else if (flag == "--fee") s.fee = std::atoi(value);
    else if (flag == "--matches") s.matches = std::atoi(value);
    else if (flag == "--accounts") s.accounts = value;
    else if (flag == "--outbox") s.outbox = value;
    else if (flag == "--prefix") s.prefix = value;
    else if (flag == "--bench-amount") s.bench_amount = std::atoi(value);
    else if (flag == "--sponsor") s.sponsor = value;
    else if (flag == "--pace" && std::string_view(value) == "human") s.pace = Pace::kHuman;
    else if (flag == "--pace" && std::string_view(value) == "flat") s.pace = Pace::kFlat;
    else return false;
  }
  // The program name plus whole pairs makes an odd count: "ludo-bot --fee" has argc 2, and the
  // loop above never looks at its flag.
  if (argc % 2 == 0) return false;  // a flag without its value
  // One bot gets a table of 2; two or three bots get a table of 4, the only other size. Four bots
  // also get 4 and leave no seat for a person.
  if (s.players == 0) s.players = s.bots + 1 > 2 ? 4 : 2;
  return s.bots >= 1 && s.bots <= s.players && (s.players == 2 || s.players == 4) && s.port != 0 && s.fee > 0;
}

// Tells what one bot does, one line each.
class Teller final : public ConnectionObserver {
 public:
  explicit Teller(std::string label) : label_(std::move(label)) {}
  void SignedIn(const std::string& name) override {
    name_ = name;
    Say("signed in, asking for a table");
  }
  void MatchEnded(bool won) override {
    // Lets a trouble that was already told be told again once a match has been played in between.
    last_trouble_.clear();
    Say(won ? "won its match" : "lost its match");
  }
  void Trouble(const std::string& what) override {
    if (what != last_trouble_) Say(what);  // a table refused again and again is said once
    last_trouble_ = what;
  }
  void Closed(const std::string& why, bool) override { Say("stopped: " + why); }

 private:
  void Say(const std::string& text) {
    // The label stands in until SignedIn supplies the name.
    std::printf("ludo-bot: %s: %s\n", (name_.empty() ? label_ : name_).c_str(), text.c_str());
    // Without the flush, lines would sit in the buffer when the output goes to a pipe or a file.
    std::fflush(stdout);
  }
  std::string label_, name_, last_trouble_;
};

}  // namespace

int main(int argc, char** argv) {
  Settings s;
  if (argc == 2 && std::string_view(argv[1]) == "--help") return std::fputs(kUsage, stdout), 0;
  if (!Parse(argc, argv, s)) {
    std::fputs(kUsage, stderr);
    // Status 2 marks wrong usage, apart from the 1 of a run that failed.
    return 2;
  }
  std::vector<Account> accounts;
  if (s.bench_amount <= 0) {
    auto loaded = LoadAccounts(s.accounts, s.prefix, s.bots);
    if (!loaded) {
      std::fprintf(stderr, "ludo-bot: cannot read %s\n", s.accounts.c_str());
      return 1;
    }
    accounts = std::move(*loaded);
    // Set on loaded accounts as well, but read at sign-up only, so it changes nothing for those
    // that log in.
    for (Account& a : accounts) a.sponsor = s.sponsor;
    // Kept before signing up, so that a bot whose sign-up went through logs in on the next run.
    if (!SaveAccounts(s.accounts, accounts)) {
      std::fprintf(stderr, "ludo-bot: cannot write %s\n", s.accounts.c_str());
      return 1;
    }
  }

  // Declared before the bots, so that their sockets and timers are destroyed before the context
  // they belong to. Only this thread runs it, which is why the bots can share one random source
  // without a lock.
  asio::io_context io(1);
  asio::ip::tcp::resolver resolver(io);
  asio::error_code ec;
  const auto endpoints = resolver.resolve(s.host, std::to_string(s.port), ec);
  if (ec || endpoints.empty()) {
    std::fprintf(stderr, "ludo-bot: cannot resolve %s: %s\n", s.host.c_str(), ec.message().c_str());
    return 1;
  }
  asio::signal_set signals(io, SIGINT, SIGTERM);
  // A signal just ends io.run(); one_gone keeps its value, so an interrupted run with no lost bot
  // exits with 0. This pending wait also keeps run() from returning by itself, so check has to
  // call stop().
  signals.async_wait([&io](const asio::error_code&, int) { io.stop(); });

  ludo::rules::SeededRandom random(std::random_device{}());
  // Each connection holds a reference to its Teller. The unique_ptr keeps that object in place
  // when the vector grows, and declaring the tellers first makes them outlive the bots.
  std::vector<std::unique_ptr<Teller>> tellers;
  std::vector<std::unique_ptr<BotConnection>> bots;
  for (int i = 0; i < s.bots; ++i) {
    BotOptions o;
    o.players = s.players;
    o.fee = s.fee;
    o.pace = s.pace;
    // Bots 0, 1 and 2 get colours 2, 3 and 4; only a fourth bot wraps round to 1.
    o.color = 1 + (i + 1) % 4;  // the person's red is left free on a local board
    o.matches = s.matches;
    std::unique_ptr<SignIn> sign_in;
    if (s.bench_amount > 0) sign_in = std::make_unique<BenchSignIn>(s.bench_amount);
    else sign_in = std::make_unique<AccountSignIn>(accounts[static_cast<std::size_t>(i)], s.outbox, s.fee);
    tellers.push_back(std::make_unique<Teller>(s.bench_amount > 0 ? "bench bot " + std::to_string(i + 1)
                                                                  : accounts[static_cast<std::size_t>(i)].username));
    bots.push_back(
        std::make_unique<BotConnection>(io, *endpoints.begin(), std::move(sign_in), o, *tellers.back(), random));
    bots.back()->Start();
  }
  // Run until every bot is done, one is gone, or a signal.
  asio::steady_timer watch(io);
  bool one_gone = false;
  // A closed socket alone is no loss: a bot that is done closes too, so Done() tells the two
  // apart. While some bots are still open and none is lost, the check repeats every 200 ms.
  std::function<void()> check = [&] {
    bool any_open = false;
    for (const auto& b : bots) {
      any_open = any_open || b->open();
      one_gone = one_gone || (!b->open() && !b->bot().Done());
    }
    if (!any_open || one_gone) return io.stop();
    watch.expires_after(std::chrono::milliseconds(200));
    watch.async_wait([&](const asio::error_code& e) {
      if (!e) check();
    });
  };
  // async_connect opens the socket as soon as it is called, so this first check, made before the
  // loop runs, already finds the starting bots open.
  check();
  io.run();
  int played = 0;
  // Includes the matches of bots that were stopped because another one was lost.
  for (const auto& b : bots) played += b->bot().matches_played();
  std::printf("ludo-bot: %d matches played\n", played);
  return one_gone ? 1 : 0;
}
