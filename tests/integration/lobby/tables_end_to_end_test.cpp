// The table screen against a real ludo-server: a join the server refuses (a fee above the new member's balance,
// three players) is shown with the server's own message, and the join button is usable again.
#include "client/core/user_data.h"
#include "client/platform/button.h"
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

}  // namespace
}  // namespace ludo::testing
