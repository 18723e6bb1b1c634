// The development test join: the connection steps each state needs, the match variables of a fresh login, the
// fixed test request with its types, the notice of a failed connection and an accepted answer.
#include "client/net/dev/test_table_join.h"

#include <gtest/gtest.h>

#include "client/core/common_data.h"
#include "client/core/user_data.h"
#include "client/net/sfs.h"
#include "client/net/sfs_config.h"
#include "net_fixture.h"

namespace ludo {
namespace {

namespace pr = protocol;
using testing::NetFixture;

// Drives a TestTableJoin component against the fixture's server peer and judges it by the messages
// that peer received. SetUp gives the component a typed username and a notice callback; each test
// then calls RequestTesting and pumps until a JoinTable request or a notice turns up. The tests
// differ in the connection they start from: none, a login in another zone, or a closed port.
// UserData, SFS and ZoneManager are reached through static members, so their values are shared and
// not held by the component.
class TestTableJoinTest : public NetFixture {
 protected:
  void SetUp() override {
    Node* node = engine().CreateNode("tools");
    node->AddComponent<CommonData>()->tokenColorData = CommonData::StandardColors();
    join = node->AddComponent<TestTableJoin>();
    auto* field = engine().CreateNode("name")->AddComponent<InputField>();
    field->text("asha");
    join->testingUsername = field;
    join->notify = [this](const std::string& text) { notices.push_back(text); };
    // Differs from the typed "asha" only in its capital, which shows that the login takes the
    // field's text and the nickname variable takes this name.
    UserData::name = "Asha";
    UserData::tokenColor = TokenColor::BLUE;
  }
  // Keeps the JoinTable requests in the order received. The result is a new copy on each call, so
  // a count can grow between two calls.
  std::vector<pr::ExtensionRequest> Joins() {
    std::vector<pr::ExtensionRequest> out;
    for (auto& r : peer.ReceivedOf<pr::ExtensionRequest>())
      if (r.command == "JoinTable") out.push_back(r);
    return out;
  }

  TestTableJoin* join = nullptr;
  std::vector<std::string> notices;
};

TEST_F(TestTableJoinTest, WithoutAConnectionItConnectsLogsInSetsTheVariablesAndSendsTheTestTable) {
  join->RequestTesting();
  ASSERT_TRUE(PumpUntil([&] { return !Joins().empty(); }));
  EXPECT_EQ(UserData::username, "asha");
  const auto logins = peer.ReceivedOf<pr::Login>();
  ASSERT_EQ(logins.size(), 1u);
  EXPECT_EQ(logins[0].user_name, "asha");
  EXPECT_EQ(logins[0].zone, "TavloLudoZone");
  const auto writes = peer.ReceivedOf<pr::SetUserVariables>();
  ASSERT_EQ(writes.size(), 1u);
  // The vectors are compared whole, so the order of the variables counts too. BLUE from SetUp goes
  // out as the number 2, and the profile is sent even though it is empty.
  EXPECT_EQ(writes[0].variables, (std::vector<pr::UserVariable>{
                                     {"color", 2}, {"nickname", std::string("Asha")}, {"profile", std::string()}}));

  const pr::ParamObject p = Joins()[0].params;
  // Types are checked beside values because the number alone does not show how it was sent: the
  // player count must be an int, the money fields doubles.
  EXPECT_EQ(p.TypeOfKey("totalPlayer"), pr::ValueType::kInt);
  EXPECT_EQ(p.GetInt("totalPlayer"), 2);
  for (const char* key : {"entryFee", "commission"}) {
    EXPECT_EQ(p.TypeOfKey(key), pr::ValueType::kDouble) << key;
    EXPECT_EQ(p.GetDouble(key), 10.0) << key;
  }
  EXPECT_EQ(p.GetUtfString("tableId"), "jglrzifav");
  EXPECT_EQ(p.TypeOfKey("version"), pr::ValueType::kDouble);
  EXPECT_EQ(p.GetDouble("version"), 1.0);
  EXPECT_TRUE(notices.empty());
}

TEST_F(TestTableJoinTest, InTheGameZoneItOnlySendsAndFromAnotherZoneItSwitchesFirst) {
  LogIn("asha", "BasicExamples");
  join->RequestTesting();
  ASSERT_TRUE(PumpUntil([&] { return !Joins().empty(); }));
  EXPECT_EQ(SFS::currentZone(), "TavloLudoZone");
  join->RequestTesting();
  ASSERT_TRUE(PumpUntil([&] { return Joins().size() == 2; }));
  ClientBarrier();
  // LogIn made one login and the first request added the zone switch, 1 + 1 = 2. The second
  // request found the right zone and added a join but no login.
  EXPECT_EQ(peer.ReceivedOf<pr::Login>().size(), 2u) << "the first login and the switch's, nothing after";
  EXPECT_TRUE(peer.ReceivedOf<pr::SetUserVariables>().empty()) << "only a fresh login publishes them";
}

TEST_F(TestTableJoinTest, AFailedConnectionShowsTheNoticeAndAnAcceptedAnswerNamesTheRoom) {
  SFS::Configure(SFSConfig("test", "127.0.0.1", ClosedPort(), ""));
  join->RequestTesting();
  ASSERT_TRUE(PumpUntil([&] { return !notices.empty(); }));
  EXPECT_EQ(notices, std::vector<std::string>{"check connection connection"});

  // The same component must recover: once the configuration points at the peer's real port, a new
  // request gets through.
  SFS::Configure(SFSConfig("test", "127.0.0.1", peer.port(), ""));
  join->RequestTesting();
  ASSERT_TRUE(PumpUntil([&] { return !Joins().empty(); }));
  pr::ParamObject accepted;
  accepted.PutBool("status", true);
  accepted.PutUtfString("gamename", "table-2-10-1");
  peer.Send(pr::ExtensionResponse{"JoinTable", pr::kNoRoom, accepted});
  EXPECT_TRUE(PumpUntil([] { return ZoneManager::gameRoom == "table-2-10-1"; }));
}

}  // namespace
}  // namespace ludo
