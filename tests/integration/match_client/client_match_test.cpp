// Whole money matches on the "Tournament" scene against a real ludo-server: a member signed up through the entry
// screens joins a table from the lobby and plays through the match screen against bot members to the result.
#include <algorithm>

#include "client/board/player_profile.h"
#include "client/core/user_data.h"
#include "client/match/sfs_event_handler.h"
#include "client/match/sfs_game.h"
#include "lobby_end_to_end_fixture.h"
#include "server/store/ledger_check.h"
#include "tests/integration/match/match_bot.h"

namespace ludo::testing {
namespace {

constexpr std::int32_t kBotBalance = 20000;
constexpr std::int32_t kMemberBalance = 3000;
constexpr std::int32_t kFee = 500;  // the table screen's first fee

class ClientMatchTest : public LobbyEndToEnd {
 protected:
  void SetUp() override {
    LobbyEndToEnd::SetUp();
    if (HasFatalFailure()) return;
    SignUpIntoLobby("tara");
    if (HasFatalFailure()) return;
    Credit("tara", kMemberBalance);
    engine().LoadScene("Lobby");  // the lobby asks for the record again
    ASSERT_TRUE(RunUntil([&] { return Shown("OnlineButton") && TextOf("PlayerAmount") == std::to_string(kMemberBalance); }));
  }

  void Credit(const std::string& name, std::int32_t delta) {
    const std::string id = std::to_string(MemberId(name));
    db().Exec("BEGIN; UPDATE members SET amount = amount + " + std::to_string(delta) + " WHERE id = " + id +
              "; INSERT INTO ledger (member_id, delta, balance_after, reason) SELECT id, " + std::to_string(delta) +
              ", amount, 'test_credit' FROM members WHERE id = " + id + "; COMMIT;");
  }
  std::int64_t Balance(const std::string& name) {
    return db().Number("SELECT amount FROM members WHERE username = '" + name + "'");
  }
  std::unique_ptr<MatchBot> Bot(const std::string& name) {
    auto bot = std::make_unique<MatchBot>(ConnectedMember(*server_, name), name);
    Credit(name, kBotBalance);
    return bot;
  }

  // The member's seat on the board, once seated.
  Player* MySeat() {
    SFSEventHandler* handler = SFSEventHandler::instance();
    if (handler == nullptr) return nullptr;
    for (const LoadPlayer& seat : handler->fourPlayers)
      if (seat.player->username() == UserData::username) return seat.player;
    return nullptr;
  }
  // The member plays as a person does: a tap on the dice on the own turn, then on an offered token.
  void PlayAsAPerson() {
    Player* me = MySeat();
    if (me == nullptr) return;
    if (me->isMyturn() && me->profile->diceButton->interactable()) me->profile->OnDiceClick();
    for (Tokens* token : me->tokens)
      if (token->canPlay && token->tokenButton->interactable()) return token->OnTokenClick();
  }
};

class WholeClientMatchTest : public ClientMatchTest, public ::testing::WithParamInterface<int> {};

TEST_P(WholeClientMatchTest, TheMemberPlaysAMoneyMatchToTheResultAndThePrizeIsPaid) {
  const int players = GetParam();
  std::vector<std::unique_ptr<MatchBot>> bots;
  for (const char* name : {"bob", "cora", "dan"})
    if (static_cast<int>(bots.size()) < players - 1) bots.push_back(Bot(name));
  const auto heldBefore = server::store::CheckLedger(server_->dir() + "/ludo.db").figures;
  Click("OnlineButton");
  Click("Players_" + std::to_string(players));
  Click("JoinTableButton");
  ASSERT_TRUE(RunUntil([&] { return engine().activeScene() == "Tournament" && SFS::currentRoom(); }))
      << server_->ReadLog();
  EXPECT_EQ(TextOf("RoomId"), ZoneManager::gameRoom);
  for (auto& bot : bots) {
    const auto answer = bot->JoinTable(players, kFee);
    ASSERT_EQ(answer.GetUtfString("gamename"), ZoneManager::gameRoom) << answer.GetUtfString("message");
    ASSERT_TRUE(bot->JoinRoom(ZoneManager::gameRoom));
  }
  const auto allBotsSawTheWinner = [&] {
    return std::all_of(bots.begin(), bots.end(), [](const auto& bot) { return bot->winner.has_value(); });
  };

  int infosWhilePlaying = 0;
  bool started = false;
  const auto turns = SFSGame::OnTurnLoaded.Subscribe([&] { started = true; });
  const auto infos = SFSGame::OnInfoLoaded.Subscribe([&] { infosWhilePlaying += started ? 1 : 0; });
  const bool ended = RunUntil(
      [&] {
        for (auto& bot : bots) bot->Step();
        PlayAsAPerson();
        return Shown("WinPopup") && allBotsSawTheWinner();
      },
      std::chrono::seconds(240));
  SFSGame::OnTurnLoaded.Unsubscribe(turns);
  SFSGame::OnInfoLoaded.Unsubscribe(infos);
  ASSERT_TRUE(ended) << server_->ReadLog();

  // Both sides saw the same match: the result, and no write of the member's client was refused (a refused
  // write is answered with the match information).
  EXPECT_EQ(infosWhilePlaying, 0);
  const auto& names = SFSGame::loadWinData.username;
  const auto& places = SFSGame::loadWinData.winnerCount;
  ASSERT_EQ(names.size(), static_cast<std::size_t>(players));
  ASSERT_EQ(places.size(), names.size());
  const std::string winner = names[std::find(places.begin(), places.end(), 1) - places.begin()];
  const std::int32_t pool = players * kFee, commission = pool / 10;
  EXPECT_EQ(Balance("tara"), kMemberBalance - kFee + (winner == "tara" ? pool - commission : 0));
  for (auto& bot : bots) {
    EXPECT_TRUE(bot->refusals.empty()) << bot->name();
    EXPECT_EQ(bot->winner->GetUtfStringArray("winnerName"), names) << bot->name();
    EXPECT_EQ(Balance(bot->name()), kBotBalance - kFee + (winner == bot->name() ? pool - commission : 0));
  }
  const auto ledger = server::store::CheckLedger(server_->dir() + "/ludo.db");
  EXPECT_TRUE(ledger.ok()) << ledger.problems.front();
  EXPECT_EQ(ledger.figures.open_escrows, 0);
  EXPECT_EQ(ledger.figures.balances + ledger.figures.commission, heldBefore.balances + heldBefore.commission);

  Click("MenuButton");
  ASSERT_TRUE(RunUntil([&] { return engine().activeScene() == "Lobby"; }));
}

INSTANTIATE_TEST_SUITE_P(Tables, WholeClientMatchTest, ::testing::Values(2, 4),
                         [](const auto& param_info) { return std::to_string(param_info.param) + "Seats"; });

}  // namespace
}  // namespace ludo::testing
