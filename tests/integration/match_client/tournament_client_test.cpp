// A tournament on the client's own screens against a real ludo-server: the list with its countdown, a refusal
// by the server shown by the lobby, a join through the row that reaches the match scene, and the tournament's
// table started with its countdown and points and played to its end with the money checked.
#include <fstream>

#include "client/lobby/loader.h"
#include "client/lobby/tournament_item.h"
#include "client/platform/temp_folder.h"
#include "client_match_fixture.h"
#include "protocol/lobby_names.h"

namespace ludo::testing {
namespace {

namespace match = protocol::match;
namespace lobby = protocol::lobby;

constexpr const char* kCup = "Quick Cup";
constexpr const char* kFullCup = "Full Cup";
constexpr int kStartSeconds = 25;  // after the server's start: room for a sign-up on a loaded machine
constexpr int kPrize = 900;

class TournamentClientTest : public ClientMatchTest {
 protected:
  TournamentClientTest() {
    // Two one-table duels: one the member joins, one the bots fill first.
    const std::string file = (plans_.path() / "tournaments.json").string();
    std::ofstream(file)
        << R"([{"key":")" << kCup << R"(","start":)" << kStartSeconds
        << R"(,"entryFee":500,"totalPlayer":2,"players":2,"totalWinner":1,"winAmount":[)" << kPrize << R"(]},)"
        << R"({"key":")" << kFullCup << R"(","start":)" << kStartSeconds
        << R"(,"entryFee":500,"totalPlayer":2,"players":2,"totalWinner":1,"winAmount":[)" << kPrize << "]}]";
    extra_server_flags_.insert(extra_server_flags_.end(), {"--tournaments", file,
                                                           "--tournament-seconds", "10"});
  }

  protocol::ParamObject Register(MatchBot& bot, const std::string& key) {
    protocol::ParamObject p;
    p.PutUtfString(match::key::kTournamentKey, key);
    auto answer = bot.client().Call(match::kJoinTournament, p);
    return answer ? answer->params : protocol::ParamObject{};
  }
  // The row of the tournament list showing `key`, its join button named "Join<key without spaces>".
  TournamentItem* RowOf(const std::string& key) {
    Node* list = Find("TournamentsList");
    for (std::size_t i = 1; list && i < list->childCount(); ++i)
      if (auto* row = list->child(i)->GetComponent<TournamentItem>(); row && row->name == key) {
        std::string name = "Join" + key;
        std::erase(name, ' ');
        row->join->node()->name(name);
        return row;
      }
    return nullptr;
  }

  TempFolder plans_;
};

TEST_F(TournamentClientTest, AMemberJoinsFromTheListReachesTheTableAndTheTournamentIsPlayedAndPaid) {
  bots_.push_back(Bot("bob"));
  auto cora = Bot("cora"), dan = Bot("dan");
  heldBefore_ = server::store::CheckLedger(server_->dir() + "/ludo.db").figures;
  const auto bobs = Register(*bots_[0], kCup);
  ASSERT_TRUE(bobs.GetBool(match::key::kStatus)) << bobs.GetUtfString(lobby::key::kRefusalText);
  ASSERT_TRUE(bots_[0]->JoinRoom(bobs.GetUtfString(match::key::kGameName)));
  for (MatchBot* bot : {cora.get(), dan.get()}) ASSERT_TRUE(Register(*bot, kFullCup).GetBool(match::key::kStatus));

  Click("TournamentButton");
  ASSERT_TRUE(RunUntil([&] { return RowOf(kCup) && RowOf(kFullCup); })) << server_->ReadLog();
  TournamentItem* row = RowOf(kCup);
  EXPECT_EQ(row->joinedPlayers, (std::vector<std::string>{"bob"}));
  EXPECT_EQ(row->entryFeeText->text(), "\xE2\x82\xB9" "500");
  EXPECT_EQ(row->totalWinningText->text(), "\xE2\x82\xB9" + std::to_string(kPrize));
  EXPECT_NE(row->timerText->text(), "") << "the countdown runs";

  // The server's refusal of a full tournament: the spinner ends and the lobby shows the server's text.
  std::string refusal;
  const auto answers = SFS::ExtensionResponseReceived.Subscribe(
      [&](const std::string& command, const protocol::ParamObject& data, const RoomPtr&) {
        if (command == match::kJoinTournament) refusal = data.GetUtfString(lobby::key::kRefusalText);
      });
  Click("JoinFullCup");
  ASSERT_TRUE(RunUntil([&] { return !refusal.empty() && !Loader::IsShown(); })) << server_->ReadLog();
  SFS::ExtensionResponseReceived.Unsubscribe(answers);
  EXPECT_EQ(Notice(), refusal);
  EXPECT_EQ(engine().activeScene(), "Lobby");
  EXPECT_EQ(Balance("tara"), kMemberBalance);

  Click("JoinQuickCup");
  ASSERT_TRUE(RunUntil([&] { return engine().activeScene() == "Tournament" && SFS::currentRoom(); }))
      << server_->ReadLog();
  EXPECT_EQ(ZoneManager::gameRoom, bobs.GetUtfString(match::key::kGameName)) << "one table of two";
  EXPECT_EQ(Balance("tara"), kMemberBalance - 500) << "the fee is paid at registration";

  // At the start the table plays with the tournament's countdown and points, and its end pays the place.
  ASSERT_TRUE(Play([&] { return Shown("TournamentTimer") && SFSGame::loadInfo.isTournament; })) << server_->ReadLog();
  ASSERT_TRUE(Play([&] { return server::store::CheckLedger(server_->dir() + "/ludo.db").figures.open_escrows == 0; }))
      << server_->ReadLog();
  const auto ledger = server::store::CheckLedger(server_->dir() + "/ludo.db");
  EXPECT_TRUE(ledger.ok()) << ledger.problems.front();
  EXPECT_EQ(ledger.figures.balances + ledger.figures.commission, heldBefore_.balances + heldBefore_.commission);
  const std::int64_t tara = Balance("tara"), bob = Balance("bob");
  EXPECT_EQ(tara + bob, kMemberBalance + kBotBalance - 1000 + kPrize) << "one place paid";
  EXPECT_TRUE(tara == kMemberBalance - 500 + kPrize || bob == kBotBalance - 500 + kPrize);
}

}  // namespace
}  // namespace ludo::testing
