// ClientMatchTest: a member signed up through the entry screens, in the lobby with a balance, who sits at a match
// with bot members on the protocol and plays it on the match screen as a person does; the money checks after.
#pragma once

#include <algorithm>

#include "client/board/player_profile.h"
#include "client/core/user_data.h"
#include "client/match/match_records.h"
#include "client/match/sfs_event_handler.h"
#include "client/match/sfs_game.h"
#include "lobby_end_to_end_fixture.h"
#include "server/store/ledger_check.h"
#include "tests/integration/match/match_bot.h"

namespace ludo::testing {

inline constexpr std::int32_t kBotBalance = 20000;
inline constexpr std::int32_t kMemberBalance = 3000;
inline constexpr std::int32_t kFee = 500;  // the table screen's first fee

class ClientMatchTest : public LobbyEndToEnd {
 protected:
  // The bots play flat out and the member's client reports every seat's move, so a loaded machine
  // that runs the client's frames in bursts sends far more than a person's messages in one second.
  ClientMatchTest() { extra_server_flags_ = {"--max-messages-per-second", "0"}; }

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

  // The member joins a table of `players` from the lobby's table screen, the bots then ask for the same table.
  void SitAtTable(int players) {
    for (const char* name : {"bob", "cora", "dan"})
      if (static_cast<int>(bots_.size()) < players - 1) bots_.push_back(Bot(name));
    heldBefore_ = server::store::CheckLedger(server_->dir() + "/ludo.db").figures;
    Click("OnlineButton");
    Click("Players_" + std::to_string(players));
    Click("JoinTableButton");
    ASSERT_TRUE(RunUntil([&] { return engine().activeScene() == "Tournament" && SFS::currentRoom(); }))
        << server_->ReadLog();
    EXPECT_EQ(TextOf("RoomId"), ZoneManager::gameRoom);
    for (auto& bot : bots_) {
      const auto answer = bot->JoinTable(players, kFee);
      ASSERT_EQ(answer.GetUtfString("gamename"), ZoneManager::gameRoom) << answer.GetUtfString("message");
      ASSERT_TRUE(bot->JoinRoom(ZoneManager::gameRoom));
    }
  }
  // Everybody plays until `done` holds.
  bool Play(const std::function<bool()>& done) {
    return RunUntil(
        [&] {
          for (auto& bot : bots_) bot->Step();
          PlayAsAPerson();
          return done();
        },
        std::chrono::seconds(240));
  }
  bool Over() {
    return Shown("WinPopup") &&
           std::all_of(bots_.begin(), bots_.end(), [](const auto& bot) { return bot->winner.has_value(); });
  }
  // Both sides saw the same result; the winner has the pool less the commission, the others paid the fee.
  void CheckResult(int players) {
    const auto& names = SFSGame::loadWinData.username;
    const auto& places = SFSGame::loadWinData.winnerCount;
    ASSERT_EQ(names.size(), static_cast<std::size_t>(players));
    ASSERT_EQ(places.size(), names.size());
    const std::string winner = names[std::find(places.begin(), places.end(), 1) - places.begin()];
    const std::int32_t pool = players * kFee, commission = pool / 10;
    EXPECT_EQ(Balance("tara"), kMemberBalance - kFee + (winner == "tara" ? pool - commission : 0));
    for (auto& bot : bots_) {
      EXPECT_TRUE(bot->refusals.empty()) << bot->name();
      EXPECT_EQ(bot->winner->GetUtfStringArray("winnerName"), names) << bot->name();
      EXPECT_EQ(Balance(bot->name()), kBotBalance - kFee + (winner == bot->name() ? pool - commission : 0));
    }
    const auto ledger = server::store::CheckLedger(server_->dir() + "/ludo.db");
    EXPECT_TRUE(ledger.ok()) << ledger.problems.front();
    EXPECT_EQ(ledger.figures.open_escrows, 0);
    EXPECT_EQ(ledger.figures.balances + ledger.figures.commission, heldBefore_.balances + heldBefore_.commission);
  }

  std::vector<std::unique_ptr<MatchBot>> bots_;
  server::store::LedgerFigures heldBefore_;
};

}  // namespace ludo::testing
