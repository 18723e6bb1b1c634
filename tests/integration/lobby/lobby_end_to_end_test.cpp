// The lobby end to end: a member signed up on the entry screens sees the server's balance, collects the daily
// reward once, reads the leaderboard, sends a support query, logs out and in again, and comes back through the
// retry panel after the server died and was restarted on the same port and database.
#include <gtest/gtest.h>

#include <algorithm>

#include "client/core/user_data.h"
#include "client/lobby/leader_board_item_list.h"
#include "client/platform/toggle.h"
#include "lobby_end_to_end_fixture.h"
#include "tests/integration/server/support/raw_connection.h"

namespace ludo::testing {
namespace {

bool Interactable(Node* node) { return node && node->GetComponent<Button>()->interactable(); }

TEST_F(LobbyEndToEnd, DailyRewardIsCreditedOnceAndShownFromTheServer) {
  SignUpIntoLobby("rewardfan");
  EXPECT_EQ(TextOf("PlayerName"), "rewardfan");
  EXPECT_EQ(TextOf("PlayerAmount"), "0");
  EXPECT_EQ(TextOf("PercentText"), "0%");
  ASSERT_EQ(TextOf("TimeText"), "Collect");
  ASSERT_TRUE(Interactable(Find("CollectButton")));

  Click("CollectButton");
  ASSERT_TRUE(RunUntil([&] { return TextOf("PlayerAmount") == std::to_string(kReward); }));
  ASSERT_TRUE(RunUntil([&] { return TextOf("TimeText").rfind("23:59:", 0) == 0; })) << TextOf("TimeText");
  EXPECT_FALSE(Interactable(Find("CollectButton")));

  // A second collection (from anywhere) is refused with the server's reason and credits nothing.
  SFS::SendExtensionRequest("GetRewards", protocol::ParamObject{});
  ASSERT_TRUE(RunUntil([&] { return Notice().rfind("Your next daily reward is ready in ", 0) == 0; })) << Notice();
  RunUntil([] { return false; }, std::chrono::seconds(1));  // the refreshed record arrives meanwhile
  EXPECT_EQ(TextOf("PlayerAmount"), std::to_string(kReward));
  const std::string member = std::to_string(MemberId("rewardfan"));
  EXPECT_EQ(db().Number("SELECT amount FROM members WHERE id = " + member), kReward);
  EXPECT_EQ(db().Number("SELECT count(*) FROM ledger WHERE reason = 'daily_reward' AND member_id = " + member), 1);
}

TEST_F(LobbyEndToEnd, LeaderboardListsTheDemoMembersBestFirst) {
  SignUpIntoLobby("rankfan");
  Click("LeaderboardButton");
  ASSERT_TRUE(RunUntil([&] { return Shown("LeaderboardPanel") && !Shown("Spinner"); }));
  std::vector<std::string> names;
  std::vector<int> amounts;
  Node* list = Find("LeaderboardList");
  for (std::size_t i = 1; i < list->childCount(); ++i) {
    auto* row = list->child(i)->GetComponent<LeaderBoardItemList>();
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->index(), static_cast<int>(i));
    names.push_back(row->name());
    amounts.push_back(row->amount());
  }
  EXPECT_EQ(names, (std::vector<std::string>{"Asha", "Ravi", "Meera", "Kabir", "Zoya", "Dev", "rankfan"}));
  EXPECT_TRUE(std::is_sorted(amounts.rbegin(), amounts.rend())) << "best first";
  EXPECT_EQ(amounts.front(), 12500);
}

TEST_F(LobbyEndToEnd, SupportQueryIsStoredWithItsMember) {
  SignUpIntoLobby("helpfan");
  const std::string query = "My dice froze after a six \xE2\x80\x94 what now?";
  Click("SupportButton");
  Fill("SupportQuery", query);
  Click("SupportSend");
  ASSERT_TRUE(RunUntil([&] { return Notice() == "Thank you. Your query has reached our support team."; })) << Notice();
  const std::string member = std::to_string(MemberId("helpfan"));
  EXPECT_EQ(db().Text("SELECT query FROM support_queries WHERE member_id = " + member), query);
  EXPECT_EQ(db().Number("SELECT count(*) FROM support_queries"), 1);
}

TEST_F(LobbyEndToEnd, LogoutLeadsToLoginAndTheMemberLogsInAgain) {
  SignUpIntoLobby("returner");
  const std::string token = SFS::ZonePassword("returner");
  ASSERT_FALSE(token.empty());
  Click("LogoutButton");
  ASSERT_TRUE(RunUntil([&] { return engine().activeScene() == "Login"; }));
  EXPECT_FALSE(SFS::hasSessionToken());
  // The server revoked the token: whoever copied it can no longer log in with it.
  const auto hash_gone = [&] { return db().Number("SELECT count(*) FROM sessions") == 0; };
  ASSERT_TRUE(RunUntil(hash_gone)) << server_->ReadLog();
  const auto copied = ZoneLogin(server_->port(), "returner", token);
  EXPECT_FALSE(copied.accepted);
  EXPECT_EQ(copied.code, protocol::ErrorCode::kBadCredentials);

  ASSERT_TRUE(Find("TermsToggle")->GetComponent<Toggle>()->isOn()) << "the terms stay accepted";
  Fill("UserNameField", "returner");
  Fill("PasswordField", kPassword);
  Click("LoginButton");
  ASSERT_TRUE(RunUntil([&] { return engine().activeScene() == "Lobby"; })) << server_->ReadLog();
  ASSERT_TRUE(RunUntil([&] { return TextOf("TimeText") == "Collect"; }));
  EXPECT_EQ(SFS::loggedInUsername(), "returner");
  EXPECT_EQ(TextOf("PlayerName"), "returner");
  EXPECT_EQ(PreferenceStore::Default().GetString("id"), "returner");
}

TEST_F(LobbyEndToEnd, LostServerIsRejoinedThroughTheRetryPanelOnceItIsBack) {
  SignUpIntoLobby("survivor");
  Click("CollectButton");
  ASSERT_TRUE(RunUntil([&] { return TextOf("PlayerAmount") == std::to_string(kReward); }));

  KillServer();
  ASSERT_TRUE(RunUntil([&] { return Shown("RetryPopUp"); }));
  EXPECT_FALSE(SFS::connected());

  // While the server is away the probe fails and the panel comes back.
  Click("RetryButton");
  ASSERT_TRUE(RunUntil([&] { return Shown("RetryPopUp") && !Shown("Spinner"); }));
  EXPECT_FALSE(SFS::connected());

  RestartServer();
  Click("RetryButton");
  ASSERT_TRUE(RunUntil([&] { return !Shown("RetryPopUp") && !Shown("Spinner"); }));
  EXPECT_TRUE(SFS::userLoggedIn());
  EXPECT_EQ(SFS::loggedInUsername(), "survivor");

  // Back in the zone as the member: the server answers for the same account and its balance.
  UserData::userdetail.reset();
  SFS::SendExtensionRequest("GetUserDetail", protocol::ParamObject{});
  ASSERT_TRUE(RunUntil([&] { return UserData::userdetail.has_value(); }));
  EXPECT_EQ(UserData::userdetail->username, "survivor");
  EXPECT_EQ(TextOf("PlayerAmount"), std::to_string(kReward));
  EXPECT_EQ(TextOf("TimeText").rfind("23:5", 0), 0u) << TextOf("TimeText");
}

}  // namespace
}  // namespace ludo::testing
