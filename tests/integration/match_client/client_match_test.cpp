// Whole money matches on the "Tournament" scene against a real ludo-server: a member signed up through the entry
// screens joins a table from the lobby and plays through the match screen against bot members to the result.
#include "client/board/rules_bridge.h"
#include "client_match_fixture.h"

namespace ludo::testing {
namespace {

class WholeClientMatchTest : public ClientMatchTest, public ::testing::WithParamInterface<int> {};

TEST_P(WholeClientMatchTest, TheMemberPlaysAMoneyMatchToTheResultAndThePrizeIsPaid) {
  const int players = GetParam();
  SitAtTable(players);
  if (HasFatalFailure()) return;
  int infosWhilePlaying = 0;
  bool started = false;
  const auto turns = SFSGame::OnTurnLoaded.Subscribe([&] { started = true; });
  const auto infos = SFSGame::OnInfoLoaded.Subscribe([&] { infosWhilePlaying += started ? 1 : 0; });
  const bool ended = Play([&] { return Over(); });
  SFSGame::OnTurnLoaded.Unsubscribe(turns);
  SFSGame::OnInfoLoaded.Unsubscribe(infos);
  ASSERT_TRUE(ended) << server_->ReadLog();
  // No write of the member's client was refused: a refused write is answered with the match information.
  EXPECT_EQ(infosWhilePlaying, 0);
  CheckResult(players);
  Click("MenuButton");
  ASSERT_TRUE(RunUntil([&] { return engine().activeScene() == "Lobby"; }));
}

INSTANTIATE_TEST_SUITE_P(Tables, WholeClientMatchTest, ::testing::Values(2, 4),
                         [](const auto& param_info) { return std::to_string(param_info.param) + "Seats"; });

TEST_F(ClientMatchTest, AMemberWhoLosesTheConnectionRetriesRejoinsIsBroughtInStepAndPlaysOn) {
  SitAtTable(2);
  if (HasFatalFailure()) return;
  int ownRolls = 0;
  const auto rolls = SFSGame::OnGetDice.Subscribe([&] { ownRolls += SFSGame::loadDiceNumber.username == "tara"; });
  ASSERT_TRUE(Play([&] { return ownRolls >= 6 || Over(); })) << server_->ReadLog();
  SFSGame::OnGetDice.Unsubscribe(rolls);
  if (Over()) GTEST_SKIP() << "the match ended before the connection could be lost";

  SFS::Disconnect();
  ASSERT_TRUE(RunUntil([&] { return Shown("RetryPopUp"); }));
  // Back in the room, the server's information places every token where the server has it.
  bool inStep = false, placed = false;
  const auto infos = SFSGame::OnInfoLoaded.Subscribe([&] {
    const auto& names = SFSGame::loadInfo.username;
    const auto me = std::find(names.begin(), names.end(), "tara") - names.begin();
    if (me >= static_cast<long>(SFSGame::loadInfo.tokenData.size()) || MySeat() == nullptr) return;
    placed = true;
    inStep = true;
    for (const LoadTokenData& item : ParseTokenData(SFSGame::loadInfo.tokenData[me]).Items)
      inStep = inStep && PathIndexOf(*MySeat()->tokens[item.tokenId]) == item.tokenPlace;
  });
  Click("RetryButton");
  ASSERT_TRUE(Play([&] { return placed; })) << server_->ReadLog();
  SFSGame::OnInfoLoaded.Unsubscribe(infos);
  EXPECT_TRUE(inStep);
  EXPECT_FALSE(Shown("RetryPopUp"));
  EXPECT_FALSE(Shown("MessagePopUp"));
  ASSERT_TRUE(Play([&] { return Over(); })) << server_->ReadLog();
  CheckResult(2);
}

}  // namespace
}  // namespace ludo::testing
