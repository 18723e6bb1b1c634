// The table screen against a real ludo-server: a join the server refuses (a fee above the new member's balance,
// three players) is shown with the server's own message and frees the join button; an accepted one names the
// room, where the server seats the member under the nickname the screen published.
#include "client/core/user_data.h"
#include "client/net/sfs_config.h"
#include "client/platform/button.h"
#include "client/platform/engine.h"
#include "lobby_end_to_end_fixture.h"

namespace ludo::testing {
namespace {

class TablesEndToEnd : public LobbyEndToEnd {
 protected:
  void SetUp() override {
    LobbyEndToEnd::SetUp();
    if (HasFatalFailure()) return;
    SignUpIntoLobby("tara");
    if (HasFatalFailure()) return;
    answers_ = SFS::ExtensionResponseReceived.Subscribe(
        [this](const std::string& command, const protocol::ParamObject& data, const RoomPtr&) {
          if (command == "JoinTable") refusals_.push_back(data.GetUtfString("message"));
          if (command == "Info") seated_ = data.GetUtfStringArray("nickName");
        });
    Click("OnlineButton");
  }
  void TearDown() override {
    SFS::ExtensionResponseReceived.Unsubscribe(answers_);
    LobbyEndToEnd::TearDown();
  }

  // Presses join and waits for the server's answer; returns the refusal's message.
  std::string JoinAndAwaitAnswer() {
    const std::size_t before = refusals_.size();
    Click("JoinTableButton");
    EXPECT_TRUE(RunUntil([&] { return refusals_.size() > before; })) << server_->ReadLog();
    Frame();
    return refusals_.empty() ? "<no answer>" : refusals_.back();
  }
  bool JoinUsable() { return Find("JoinTableButton")->GetComponent<Button>()->interactable(); }

  std::vector<std::string> refusals_;
  std::vector<std::string> seated_;  // the nicknames of the last "Info"
  SubscriptionId answers_ = 0;
};

TEST_F(TablesEndToEnd, RefusedJoinsShowTheServersMessageAndFreeTheButton) {
  Click("Players_2");
  for (int i = 0; i < 19; ++i) Click("PlusButton");  // 10,000: more than a new member holds
  const std::string fee = JoinAndAwaitAnswer();
  EXPECT_FALSE(fee.empty()) << "a refusal says why";
  EXPECT_EQ(TextOf("TablesWarningPopUpText"), fee);
  EXPECT_TRUE(JoinUsable());
  EXPECT_EQ(engine().activeScene(), "Lobby");
  Click("TablesWarningPopUpOk");

  UserData::totalPlayer = TotalPlayer::THREE;  // "totalPlayer" -1 on the wire
  const std::string three = JoinAndAwaitAnswer();
  EXPECT_FALSE(three.empty());
  EXPECT_EQ(TextOf("TablesWarningPopUpText"), three);
  EXPECT_TRUE(JoinUsable());
}

TEST_F(TablesEndToEnd, AnAcceptedJoinNamesTheRoomWhereTheMemberIsSeatedUnderItsNickname) {
  if (!Engine::HasScene("Tournament")) Engine::RegisterScene("Tournament", [](Node&) {});
  db().Exec("UPDATE members SET name = 'Tara T', amount = 2000 WHERE username = 'tara'");
  Click("CloseTablesButton");
  engine().LoadScene("Lobby");  // the lobby asks for the record again: the nickname is the record's name
  ASSERT_TRUE(RunUntil([&] { return Shown("OnlineButton") && TextOf("PlayerAmount") == "2000"; }));
  Click("OnlineButton");
  Click("Players_2");
  EXPECT_EQ(JoinAndAwaitAnswer(), "");
  ASSERT_FALSE(ZoneManager::gameRoom.empty()) << "status true names the room";
  ASSERT_TRUE(RunUntil([&] { return engine().activeScene() == "Tournament"; }));

  bool joined = false;
  SFS::JoinRoom(ZoneManager::gameRoom, [&](const RoomPtr&) { joined = true; });
  ASSERT_TRUE(RunUntil([&] { return joined && !seated_.empty(); })) << server_->ReadLog();
  EXPECT_NE(std::find(seated_.begin(), seated_.end(), "Tara T"), seated_.end());
}

}  // namespace
}  // namespace ludo::testing
