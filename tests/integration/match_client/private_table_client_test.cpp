// Private tables on the client's own screens against a real ludo-server: a member creates one and three bot
// members join it by the code the match screen shows, the match is played out and the money checked; a member
// joins a bot's private table by its code, after a wrong code said "Table not found!".
#include "client_match_fixture.h"

namespace ludo::testing {
namespace {

namespace match = protocol::match;

class PrivateTableClientTest : public ClientMatchTest {
 protected:
  // A bot's "JoinPrivateTable" with `code`; the answer's parameters.
  static protocol::ParamObject JoinByCode(MatchBot& bot, const std::string& code) {
    protocol::ParamObject p;
    p.PutUtfString(match::key::kPrivateCode, code);
    auto answer = bot.client().Call(match::kJoinPrivateTable, p);
    return answer ? answer->params : protocol::ParamObject{};
  }
};

TEST_F(PrivateTableClientTest, AMemberCreatesATableThreeOthersJoinByItsCodeAndTheMatchIsPlayedOut) {
  for (const char* name : {"bob", "cora", "dan"}) bots_.push_back(Bot(name));
  const auto fifth = Bot("erin");
  heldBefore_ = server::store::CheckLedger(server_->dir() + "/ludo.db").figures;
  UserData::totalPlayer = TotalPlayer::TWO;  // a private table has four seats whatever count was chosen before
  Click("PrivateButton");
  Click("CreatePrivateTableButton");
  ASSERT_TRUE(RunUntil([&] { return engine().activeScene() == "Tournament" && Shown("PrivateTable"); }))
      << server_->ReadLog();
  const std::string code = SFSGame::loadInfo.privateTableCode;
  EXPECT_EQ(code.size(), 6u);
  EXPECT_EQ(TextOf("PrivateTableCode"), "Code: " + code);

  for (auto& bot : bots_) {
    const auto answer = JoinByCode(*bot, code);
    ASSERT_TRUE(answer.GetBool(match::key::kStatus)) << answer.GetUtfString(match::key::kMessage);
    ASSERT_EQ(answer.GetUtfString(match::key::kGameName), ZoneManager::gameRoom);
    ASSERT_TRUE(bot->JoinRoom(ZoneManager::gameRoom));
  }
  EXPECT_FALSE(JoinByCode(*fifth, code).GetBool(match::key::kStatus)) << "the table is full";
  ASSERT_TRUE(Play([&] { return Over(); })) << server_->ReadLog();
  CheckResult(4);
  EXPECT_EQ(Balance("erin"), kBotBalance) << "a refused join moves no money";
}

TEST_F(PrivateTableClientTest, AWrongCodeSaysTableNotFoundAndTheRightOneReachesTheTable) {
  auto host = Bot("bob");
  protocol::ParamObject create;
  create.PutInt(match::key::kTotalPlayer, 4);
  create.PutDouble(match::key::kEntryFee, kFee);
  create.PutBool(match::key::kIsPrivate, true);
  create.PutDouble(match::key::kVersion, 1.0);
  const auto created = host->client().Call(match::kJoinTable, create);
  ASSERT_TRUE(created && created->params.GetBool(match::key::kStatus)) << server_->ReadLog();
  ASSERT_TRUE(host->JoinRoom(created->params.GetUtfString(match::key::kGameName)));
  ASSERT_TRUE(PlayUntil({host.get()}, [&] { return host->last_info.has_value(); }));
  const std::string code = host->last_info->GetUtfString(match::key::kPrivateCode);
  ASSERT_FALSE(code.empty());

  Click("PrivateButton");
  // The code with its last character changed.
  Fill("JoinCodeField", std::string(code.begin(), code.end() - 1) + (code.back() == '7' ? "8" : "7"));
  Click("JoinPrivateTableButton");
  ASSERT_TRUE(RunUntil([&] { return Shown("PrivateWarningPopUp"); })) << server_->ReadLog();
  EXPECT_EQ(TextOf("PrivateWarningPopUpText"), "Table not found!");
  EXPECT_EQ(Balance("tara"), kMemberBalance);
  Click("PrivateWarningPopUpOk");

  Click("JoinCodeField");
  for (std::size_t i = 0; i < code.size(); ++i) engine().input().Backspace();
  Type(code);
  Click("JoinPrivateTableButton");
  ASSERT_TRUE(RunUntil([&] { return engine().activeScene() == "Tournament" && Shown("PrivateTable"); }))
      << server_->ReadLog();
  EXPECT_EQ(ZoneManager::gameRoom, created->params.GetUtfString(match::key::kGameName));
  EXPECT_EQ(SFSGame::loadInfo.privateTableCode, code);
}

}  // namespace
}  // namespace ludo::testing
