// Tournaments against the real ludo-server, defined by a tournaments file: members register for a fee, the
// tables start on time, "TournamentTimer" counts down, the places are paid and the ledger holds every unit;
// each refused registration, an unfilled tournament refunded, a double registration, a member who is away.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>

#include "protocol/lobby_names.h"
#include "protocol/match_names.h"
#include "tests/integration/match/match_fixture.h"

namespace ludo::testing {
namespace {

namespace names = protocol::match;
namespace key = protocol::match::key;
namespace lobby_key = protocol::lobby::key;
using gameclient::EventKind;

// Money in the tests is in whole units: a member begins with 10000 and each planned tournament
// charges 1000, so one registration leaves 9000.
constexpr std::int32_t kStart = 10000;
constexpr std::int32_t kFee = 1000;

// A tournaments file of its own for each test (tests run in parallel), removed with the fixture.
class TournamentsFile {
 public:
  // mkstemp writes the chosen name over the X's, so the path has to be a writable array. The
  // descriptor only reserves the name. The JSON goes through a temporary stream, which is flushed
  // and closed at the end of its statement, so the file is complete when the constructor returns.
  explicit TournamentsFile(const nlohmann::json& tournaments) {
    char path[] = "/tmp/ludo-tournaments-XXXXXX";
    const int fd = mkstemp(path);
    EXPECT_GE(fd, 0);
    close(fd);
    path_ = path;
    std::ofstream(path_) << tournaments.dump();
  }
  ~TournamentsFile() { std::remove(path_.c_str()); }
  // The destructor deletes the file, so a copy going out of scope would take it away from the
  // object still using it.
  TournamentsFile(const TournamentsFile&) = delete;
  TournamentsFile& operator=(const TournamentsFile&) = delete;
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

// `start` is in seconds, `seats` counts one table and `players` the whole tournament: seats 2 with
// players 4 makes two tables. The number of winners is taken from the prize list, so the two
// cannot disagree.
nlohmann::json Plan(const std::string& name, int start, int seats, int players, std::vector<int> prizes) {
  return {{"key", name},         {"start", start},      {"entryFee", kFee},  {"totalPlayer", seats},
          {"players", players},  {"totalWinner", prizes.size()}, {"winAmount", prizes}};
}

// Written before the server starts: a base constructed ahead of MatchTest.
struct WithTournamentsFile {
  TournamentsFile tournaments_file;
};

// Bases are constructed in the order written here and destroyed in reverse. The file must stay the
// first base, so that it exists before MatchTest is given the flags and is removed only after
// MatchTest is gone.
class TournamentTest : protected WithTournamentsFile, public MatchTest {
 protected:
  // The base's member `tournaments_file` is already built when the MatchTest initializer reads its
  // path. The constructor's parameter `tournaments` is the JSON, not the file.
  TournamentTest(const nlohmann::json& tournaments, std::vector<std::string> flags)
      : WithTournamentsFile{TournamentsFile(tournaments)}, MatchTest(WithFile(tournaments_file, std::move(flags))) {}

  // Static because it runs inside the initializer list, before the MatchTest base exists, when
  // calling an ordinary member function would be undefined.
  static std::vector<std::string> WithFile(const TournamentsFile& file, std::vector<std::string> flags) {
    flags.insert(flags.end(), {"--tournaments", file.path()});
    return flags;
  }
  // Gives back the answer whether the server accepted or refused, so the caller has to check the
  // status itself.
  static protocol::ParamObject Join(MatchBot& bot, const std::string& tournament) {
    protocol::ParamObject p;
    p.PutUtfString(key::kTournamentKey, tournament);
    return bot.Call(names::kJoinTournament, p);
  }
  // The listed tournaments by key.
  static std::map<std::string, nlohmann::json> List(MatchBot& bot) {
    std::map<std::string, nlohmann::json> list;
    const auto answer = bot.Call(names::kGetTournament);
    for (const auto& text : answer.GetUtfStringArray(key::kTournaments)) {
      // Every array element is a JSON document of its own, kept as text. A missing "key" makes
      // at() throw, which fails the test.
      auto detail = nlohmann::json::parse(text);
      list[detail.at("key").get<std::string>()] = detail;
    }
    return list;
  }
  // Waits until no escrow is open any more: the tournament was paid or refunded.
  bool Settled(const std::vector<MatchBot*>& bots) {
    // The count covers all tournaments, so a fee held for another one would keep this waiting.
    // With no fee taken yet it holds at once, so call it only after registrations. The bots go on
    // playing while the ledger is polled.
    return PlayUntil(bots, [&] { return Ledger().figures.open_escrows == 0; });
  }
};

// ---------------------------------------------------------------- a whole tournament

class WholeTournamentTest : public TournamentTest {
 protected:
  // Four fees make a pool of 4000. The prizes take 3500 of it and 500 is left as commission.
  WholeTournamentTest()
      : TournamentTest(nlohmann::json::array({Plan("Cup", 8, 2, 4, {2500, 1000})}), {"--tournament-seconds", "600"}) {}
};

TEST_F(WholeTournamentTest, MembersRegisterPlayAtTheirTablesSeeTheTimerAndThePlacesArePaid) {
  const std::vector<MatchBot*> bots = Members({"alice", "bob", "carol", "dave"}, kStart);
  // Taken after the members have their money, so their opening credits are part of the figure the
  // later checks compare with.
  const std::int64_t held_before = MoneyHeld();
  // Grouped by the room name in each answer, so the test does not assume who sits with whom.
  std::map<std::string, std::vector<MatchBot*>> tables;
  for (MatchBot* bot : bots) {
    const auto answer = Join(*bot, "cup");  // keys are matched without regard to case
    ASSERT_TRUE(answer.GetBool(key::kStatus)) << bot->name() << ": " << answer.GetUtfString(lobby_key::kRefusalText);
    EXPECT_TRUE(answer.GetBool(lobby_key::kAccepted));
    tables[answer.GetUtfString(key::kGameName)].push_back(bot);
    EXPECT_EQ(Balance(bot->name()), kStart - kFee) << "the fee is paid at registration";
  }
  ASSERT_EQ(tables.size(), 2u) << "two tables of two";
  const auto listed = List(*bots[0]).at("Cup");
  EXPECT_EQ(listed.at("joinedPlayers"), nlohmann::json({"alice", "bob", "carol", "dave"}));
  EXPECT_LE(listed.at("startTimeRemaining").get<int>(), 8);
  EXPECT_FALSE(listed.at("isRunning").get<bool>());
  EXPECT_EQ(listed.at("winAmount"), nlohmann::json({2500, 1000}));
  EXPECT_EQ(MoneyHeld(), held_before) << "the fees are held in the tournament's escrow";

  // Registration only hands back the room's name; entering the room is a separate step for each
  // member.
  for (auto& [room, members] : tables)
    for (MatchBot* bot : members) ASSERT_TRUE(bot->JoinRoom(room)) << bot->name();
  // A result for each table does not yet show that the prizes are paid, so the escrow is waited
  // for separately below.
  ASSERT_TRUE(PlayUntil(bots, [&] {
    return std::all_of(bots.begin(), bots.end(), [](MatchBot* b) { return b->winner.has_value(); });
  })) << "both tables play to the end";
  ASSERT_TRUE(Settled(bots));

  // Each table's winner scores 1000 for the place and 228 for its tokens home: both table winners tie, so
  // the earlier registration comes first.
  std::vector<std::string> table_winners;
  // `bots` is in registration order, so `table_winners` comes out in that order too, which decides
  // the tie. If bob and carol win their tables, bob is at index 0 and has the first prize.
  for (MatchBot* bot : bots) {
    ASSERT_FALSE(bot->tournament_times.empty()) << bot->name() << " saw the tournament's clock";
    EXPECT_LE(bot->tournament_times.front(), 600);
    // Read backwards the times must not fall, so in order of arrival they must not rise. Repeats
    // are allowed: 600, 599, 599 passes.
    EXPECT_TRUE(std::is_sorted(bot->tournament_times.rbegin(), bot->tournament_times.rend())) << "it counts down";
    EXPECT_TRUE(bot->last_info->GetBool(key::kIsTournament));
    const auto& result = *bot->winner;
    const auto& places = result.GetIntArray(key::kWinnerCount);
    // The two arrays run in parallel: the index of place 1 is the index of the winner's name.
    // Places {2, 1} with names {alice, bob} give bob.
    const std::string winner = result.GetUtfStringArray(key::kWinnerName)[std::find(places.begin(), places.end(), 1) - places.begin()];
    if (winner == bot->name()) table_winners.push_back(winner);
  }
  ASSERT_EQ(table_winners.size(), 2u);
  for (MatchBot* bot : bots) {
    // Final balances are 11500 for the first place, 10000 for the second and 9000 for the two
    // others.
    const std::int32_t prize = bot->name() == table_winners[0] ? 2500 : bot->name() == table_winners[1] ? 1000 : 0;
    EXPECT_EQ(Balance(bot->name()), kStart - kFee + prize) << bot->name();
    EXPECT_EQ(Column(bot->name(), "total_games"), 1) << bot->name();
    // A won game means first place in the tournament, so the other table's winner still has 0.
    EXPECT_EQ(Column(bot->name(), "game_won"), bot->name() == table_winners[0] ? 1 : 0) << bot->name();
  }
  const auto ledger = Ledger();
  // The streamed text is evaluated only when the check fails, so front() is not reached while the
  // ledger is ok.
  EXPECT_TRUE(ledger.ok()) << ledger.problems.front();
  EXPECT_EQ(ledger.figures.commission, 4 * kFee - 3500);
  // MoneyHeld counts balances and escrow but not commission, so the 500 kept has to be added back
  // to match the start.
  EXPECT_EQ(MoneyHeld() + ledger.figures.commission, held_before);
  EXPECT_TRUE(PlayUntil(bots, [&] { return !List(*bots[0]).contains("Cup"); })) << "a tournament over leaves the list";
}

// ---------------------------------------------------------------- refusals and refunds

class TournamentRefusalTest : public TournamentTest {
 protected:
  // Small can be filled by two members and starts soon, Lonely needs four, and Later is an hour
  // off, so it stays open for registration throughout a test.
  TournamentRefusalTest()
      : TournamentTest(nlohmann::json::array({Plan("Small", 6, 2, 2, {1800}), Plan("Lonely", 4, 2, 4, {1500}),
                                              Plan("Later", 3600, 4, 4, {3000})}),
                       {}) {}
};

TEST_F(TournamentRefusalTest, EachRefusalSaysWhyAndMovesNoMoney) {
  auto alice = Member("alice", kStart);
  auto bob = Member("bob", kStart);
  auto carol = Member("carol", kStart);
  // One unit short of the fee. Later has free places and has not started, so only the money stands
  // in the way.
  auto poor = Member("poor", kFee - 1);
  ASSERT_TRUE(Join(*alice, "Small").GetBool(key::kStatus));
  ASSERT_TRUE(Join(*bob, "Small").GetBool(key::kStatus));
  // Taken after the two good registrations, so any movement from here on would come from a refused
  // one.
  const std::int64_t held = MoneyHeld();
  struct Case {
    const char* why;
    MatchBot* bot;
    const char* tournament;
  };
  for (const Case& c : {Case{"unknown", carol.get(), "Nothing"}, Case{"full", carol.get(), "Small"},
                        Case{"already registered", alice.get(), "Small"}, Case{"short of the fee", poor.get(), "Later"}}) {
    const auto answer = Join(*c.bot, c.tournament);
    EXPECT_FALSE(answer.GetBool(key::kStatus)) << c.why;
    EXPECT_FALSE(answer.GetBool(lobby_key::kAccepted)) << c.why;
    EXPECT_FALSE(answer.GetUtfString(lobby_key::kRefusalText).empty()) << c.why;
    EXPECT_TRUE(answer.GetUtfString(key::kGameName).empty()) << c.why;
  }
  EXPECT_EQ(MoneyHeld(), held);
  EXPECT_EQ(Balance("alice"), kStart - kFee) << "charged once";
  ASSERT_TRUE(PlayUntil({alice.get()}, [&] { return List(*alice).at("Small").at("isRunning").get<bool>(); }));
  const auto started = Join(*carol, "Later");
  EXPECT_TRUE(started.GetBool(key::kStatus)) << "another tournament still takes members";
  auto dave = Member("dave", kStart);
  Credit("dave", -kStart);
  EXPECT_FALSE(Join(*dave, "Small").GetBool(key::kStatus)) << "a running tournament takes nobody";
  const auto ledger = Ledger();
  EXPECT_TRUE(ledger.ok()) << ledger.problems.front();
}

TEST_F(TournamentRefusalTest, AnUnfilledTournamentRefundsEveryFeeAtItsStartAndShowsItsMembersOut) {
  std::vector<std::unique_ptr<MatchBot>> owned;
  for (const char* name : {"alice", "bob", "carol"}) owned.push_back(Member(name, kStart));
  const std::int64_t held = MoneyHeld();
  std::string room;
  for (auto& bot : owned) {
    const auto answer = Join(*bot, "Lonely");
    ASSERT_TRUE(answer.GetBool(key::kStatus)) << answer.GetUtfString(lobby_key::kRefusalText);
    // Overwritten on each pass, so it ends as the room of the last to register, carol.
    room = answer.GetUtfString(key::kGameName);
  }
  ASSERT_TRUE(owned[2]->JoinRoom(room)) << "carol waits at the second table, alone";
  // Only carol entered a room, so she alone is stepped and can be shown out; the other two get
  // their refund without having been at a table.
  ASSERT_TRUE(PlayUntil({owned[2].get()}, [&] { return !owned[2]->boot_message.empty(); }));
  ASSERT_TRUE(Settled({owned[2].get()}));
  for (auto& bot : owned) EXPECT_EQ(Balance(bot->name()), kStart) << bot->name();
  EXPECT_FALSE(owned[2]->winner);
  EXPECT_EQ(MoneyHeld(), held);
  const auto ledger = Ledger();
  EXPECT_TRUE(ledger.ok()) << ledger.problems.front();
  EXPECT_EQ(ledger.figures.commission, 0);
  // One refund row for each fee, not a single row for the sum.
  EXPECT_EQ(db_.Number("SELECT count(*) FROM ledger WHERE reason = 'escrow_refund'"), 3);
}

TEST_F(TournamentRefusalTest, TwoRegistrationsOfOneMemberAtOnceRegisterAndChargeItOnce) {
  auto alice = Member("alice", kStart);
  protocol::ParamObject p;
  p.PutUtfString(key::kTournamentKey, "Later");
  // Sent back to back without waiting for an answer, which Join would do, so the second request
  // does not depend on the first one's result.
  for (int i = 0; i < 2; ++i) (*alice->client()).SendExtensionRequest(names::kJoinTournament, p, protocol::kNoRoom);
  int accepted = 0;
  for (int i = 0; i < 2; ++i) {
    const auto answer = alice->client().WaitFor(EventKind::kExtensionResponse,
                                                [](const auto& e) { return e.text == names::kJoinTournament; });
    ASSERT_TRUE(answer);
    // Either request may be the one accepted, so the answers are counted and their order is not
    // checked.
    accepted += answer->params.GetBool(key::kStatus) ? 1 : 0;
  }
  EXPECT_EQ(accepted, 1);
  EXPECT_EQ(Balance("alice"), kStart - kFee);
  EXPECT_EQ(List(*alice).at("Later").at("joinedPlayers"), nlohmann::json({"alice"}));
}

TEST_F(TournamentRefusalTest, AServerKilledWithMembersRegisteredGivesEveryFeeBackWhenItStartsAgain) {
  auto alice = Member("alice", kStart);
  auto bob = Member("bob", kStart);
  ASSERT_TRUE(Join(*alice, "Later").GetBool(key::kStatus));
  ASSERT_TRUE(Join(*bob, "Later").GetBool(key::kStatus));
  server_.Kill();
  // The ledger can be read while the server is down. Two fees make one open escrow, because it
  // belongs to the tournament and not to the member.
  EXPECT_EQ(Ledger().figures.open_escrows, 1) << "the fees were held when the server died";
  ASSERT_TRUE(server_.Restart());
  // Checked without polling, so the refunds must be complete by the time Restart returns.
  EXPECT_EQ(Balance("alice"), kStart);
  EXPECT_EQ(Balance("bob"), kStart);
  const auto ledger = Ledger();
  EXPECT_TRUE(ledger.ok()) << ledger.problems.front();
  EXPECT_EQ(ledger.figures.open_escrows, 0);
  // A new member is used because the connections of alice and bob ended with the killed server.
  auto again = Member("carol", kStart);
  EXPECT_EQ(List(*again).at("Later").at("joinedPlayers"), nlohmann::json::array()) << "offered afresh";
}

// ---------------------------------------------------------------- the demo schedule

class DemoTournamentTest : public MatchTest {
 protected:
  DemoTournamentTest() : MatchTest({"--demo-tournaments"}) {}
};

TEST_F(DemoTournamentTest, TheNextTwoSlotsAreListedAndTakeMembers) {
  auto alice = Member("alice", kStart);
  const auto answer = alice->Call(names::kGetTournament);
  std::map<std::string, int> starts;
  for (const auto& text : answer.GetUtfStringArray(key::kTournaments)) {
    const auto detail = nlohmann::json::parse(text);
    starts[detail.at("key").get<std::string>()] = detail.at("startTimeRemaining").get<int>();
  }
  // Two kinds of tournament, duel and four, in each of two slots.
  ASSERT_EQ(starts.size(), 4u);
  for (const char* slot1 : {"Demo duel 1", "Demo four 1"}) {
    ASSERT_TRUE(starts.contains(slot1)) << slot1;
    EXPECT_GT(starts[slot1], 0);
    EXPECT_LE(starts[slot1], 300);
  }
  // Slots are 300 seconds apart: with 40 seconds left to the first, the second is 340 away, so it
  // lies above 300 and at most at 600.
  EXPECT_GT(starts["Demo duel 2"], 300);
  EXPECT_LE(starts["Demo four 2"], 600);
  protocol::ParamObject p;
  p.PutUtfString(key::kTournamentKey, "Demo duel 1");
  EXPECT_TRUE(alice->Call(names::kJoinTournament, p).GetBool(key::kStatus));
  EXPECT_EQ(Balance("alice"), kStart - 100);
}

// ---------------------------------------------------------------- a member away at the start

class AwayTournamentTest : public TournamentTest {
 protected:
  // One-second turns and a limit of two misses put an absent member out quickly. The pool is 2000
  // and the prize 1800.
  AwayTournamentTest()
      : TournamentTest(nlohmann::json::array({Plan("Duel", 5, 2, 2, {1800})}),
                       {"--turn-seconds", "1", "--miss-limit", "2"}) {}
};

TEST_F(AwayTournamentTest, AMemberAwayAtTheStartKeepsItsSeatMissesItsTurnsAndIsPutOut) {
  auto alice = Member("alice", kStart);
  auto bob = Member("bob", kStart);
  const std::string room = Join(*alice, "Duel").GetUtfString(key::kGameName);
  ASSERT_EQ(Join(*bob, "Duel").GetUtfString(key::kGameName), room);
  (*bob->client()).Disconnect();  // registered, then gone
  ASSERT_TRUE(alice->JoinRoom(room));
  // Only alice is stepped and bob has no connection, so his turns can pass only by running out of
  // time.
  ASSERT_TRUE(PlayUntil({alice.get()}, [&] { return alice->winner.has_value(); }));
  EXPECT_NE(std::find(alice->turn_misses.begin(), alice->turn_misses.end(), "bob"), alice->turn_misses.end());
  ASSERT_TRUE(Settled({alice.get()}));
  EXPECT_EQ(Balance("alice"), kStart - kFee + 1800);
  EXPECT_EQ(Balance("bob"), kStart - kFee) << "the fee of a member put out stays in the pool";
  const auto ledger = Ledger();
  EXPECT_TRUE(ledger.ok()) << ledger.problems.front();
  // Both fees less the prize: 2000 - 1800. Nothing is returned to bob, otherwise this would be
  // lower.
  EXPECT_EQ(ledger.figures.commission, 200);
}

}  // namespace
}  // namespace ludo::testing
