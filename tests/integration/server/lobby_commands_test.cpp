// The lobby commands against the real ludo-server: the caller's own record, the daily reward credited once,
// the leaderboard's order, size and public fields, support queries in the database, and guests refused.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "tests/integration/server/database_file.h"
#include "tests/integration/server/support/server_process.h"
#include "tests/integration/server/support/test_client.h"

namespace ludo::testing {
namespace {

using gameclient::EventKind;
using nlohmann::json;

// Checks the lobby commands from two sides: connected clients send them and read the answers,
// while DatabaseFile opens the server's own ludo.db to count rows, move a time back or add
// members. A test can therefore compare what a member is told with what was stored. The server is
// started with a known reward and a small daily limit of support queries, and the expected numbers
// below follow from these.
constexpr int kReward = 250;  // --daily-reward below

class LobbyCommandsTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_NE(server_.port(), 0); }

  std::unique_ptr<TestClient> Guest() { return ConnectedGuest(server_.port()); }
  // A new verified member on its own connection; *token receives its session token.
  std::unique_ptr<TestClient> Member(const std::string& name, std::string* token = nullptr) {
    return ConnectedMember(server_, name, "secret-pass", token);
  }
  // The failed expectation does not end the test, so a value is returned in any case: a null value
  // without an answer, and a discarded one instead of an exception if the text is not JSON.
  json Detail(TestClient& c, const protocol::ParamObject& params = {}) {
    auto answer = c.Call("GetUserDetail", params);
    EXPECT_TRUE(answer && answer->params.GetBool("status"));
    return answer ? json::parse(answer->params.GetUtfString("userData"), nullptr, false) : json();
  }
  // Returns whether the reward was credited. The message is filled in for a refusal too, and stays
  // untouched only if no answer came.
  bool CollectReward(TestClient& c, std::string* message = nullptr) {
    auto answer = c.Call("GetRewards");
    EXPECT_TRUE(answer);
    if (answer && message) *message = answer->params.GetUtfString("message");
    return answer && answer->params.GetBool("status");
  }
  // The name is pasted into the SQL text, so it must not contain a single quote.
  std::int64_t MemberId(const std::string& name) {
    return db_.Number("SELECT id FROM members WHERE username = '" + name + "'");
  }
  // Counts bookings rather than money, so a second credit shows even where the balance looks
  // right.
  std::int64_t RewardRows(const std::string& name) {
    return db_.Number("SELECT count(*) FROM ledger WHERE reason = 'daily_reward' AND member_id = " +
                      std::to_string(MemberId(name)));
  }

  ServerProcess server_{{"--daily-reward", std::to_string(kReward), "--support-queries-per-day", "3"}};
  // Must stay below server_: members are built in the order of their declaration, and this path
  // comes from server_.dir(). On the way out the file is closed before server_ is destroyed.
  DatabaseFile db_{server_.dir() + "/ludo.db"};
};

TEST_F(LobbyCommandsTest, GetUserDetailAnswersWithTheCallersOwnRecordWhateverItAsks) {
  auto alice = Member("alice");
  auto bob = Member("bob");
  protocol::ParamObject other;
  other.PutUtfString("username", "bob");
  other.PutInt("id", static_cast<std::int32_t>(MemberId("bob")));
  // The request names bob by user name and by id, and the answer must still be alice's record.
  const json record = Detail(*alice, other);
  EXPECT_EQ(record["username"], "alice");
  EXPECT_EQ(record["email"], "alice@example.org");
  EXPECT_EQ(record["deviceId"], "device-alice");
  EXPECT_EQ(record["otpVerified"], true);
  EXPECT_EQ(record["amount"], 0);
  EXPECT_EQ(record["bonusDiff"], 1440);  // never collected: collectable
  EXPECT_EQ(Detail(*bob)["username"], "bob");
}

TEST_F(LobbyCommandsTest, GuestsAreRefusedEveryLobbyCommandAndNothingIsStored) {
  auto guest = Guest();
  protocol::ParamObject query;
  // A query text that Support would accept from a member, so its refusal below is due to the guest
  // and not to empty input.
  query.PutUtfString("query", "help");
  for (const char* command : {"GetUserDetail", "GetRewards", "LeaderBoard", "Support"}) {
    SCOPED_TRACE(command);
    auto answer = guest->Call(command, query);
    ASSERT_TRUE(answer);
    EXPECT_FALSE(answer->params.GetBool("status"));
    EXPECT_FALSE(answer->params.GetUtfString("message").empty());
    EXPECT_TRUE(answer->params.GetUtfString("userData").empty());
    EXPECT_TRUE(answer->params.GetUtfStringArray("user").empty());
  }
  EXPECT_EQ(db_.Number("SELECT count(*) FROM support_queries"), 0);
  EXPECT_EQ(db_.Number("SELECT count(*) FROM ledger"), 0);
}

TEST_F(LobbyCommandsTest, DailyRewardIsCreditedOnceUntil1440MinutesHavePassed) {
  auto alice = Member("alice");
  std::string message;
  ASSERT_TRUE(CollectReward(*alice, &message)) << message;
  json record = Detail(*alice);
  EXPECT_EQ(record["amount"], kReward);
  // Just after collecting, the difference is 0, or 1 if a minute has gone by since.
  EXPECT_LT(record["bonusDiff"].get<int>(), 2);
  EXPECT_FALSE(record["bonusCollectTime"].get<std::string>().empty());

  EXPECT_FALSE(CollectReward(*alice, &message));
  // Only the beginning is compared, because the remaining time that follows depends on the clock.
  EXPECT_EQ(message.rfind("Your next daily reward is ready in ", 0), 0u) << message;
  EXPECT_EQ(Detail(*alice)["amount"], kReward);
  EXPECT_EQ(RewardRows("alice"), 1);

  // A day and a minute later (the collection time moved back in the file) it is collectable again.
  db_.Exec(
      "UPDATE members SET bonus_collect_time = strftime('%Y-%m-%d %H:%M:%S', 'now', '-1441 minutes') "
      "WHERE username = 'alice'");
  EXPECT_EQ(Detail(*alice)["bonusDiff"], 1441);
  EXPECT_TRUE(CollectReward(*alice, &message)) << message;
  EXPECT_EQ(Detail(*alice)["amount"], 2 * kReward);
  EXPECT_EQ(RewardRows("alice"), 2);
  // The ledger has to add up to the balance: two bookings of 250 make the 500 in the member's
  // amount.
  EXPECT_EQ(db_.Number("SELECT sum(delta) FROM ledger WHERE member_id = " + std::to_string(MemberId("alice"))),
            2 * kReward);
}

TEST_F(LobbyCommandsTest, TwoConnectionsOfOneMemberCollectingAtOnceAreCreditedOnce) {
  std::string token;
  auto lobby = Member("alice", &token);
  TestClient second;  // the same member in the other zone, as a computer match keeps it
  ASSERT_TRUE(second.Connect(server_.port()));
  // A login in the other zone leaves the lobby connection open, whereas a second login in the same
  // zone would replace it.
  ASSERT_EQ(second.Login("alice", token, "BasicExamples").kind, EventKind::kLogin);

  (*lobby)->SendExtensionRequest("GetRewards", {}, protocol::kNoRoom);
  // Sent without waiting for the first answer, so that both requests are under way together.
  second->SendExtensionRequest("GetRewards", {}, protocol::kNoRoom);
  auto is_reward = [](const gameclient::Event& e) { return e.text == "GetRewards"; };
  auto first_answer = lobby->WaitFor(EventKind::kExtensionResponse, is_reward);
  auto second_answer = second.WaitFor(EventKind::kExtensionResponse, is_reward);
  ASSERT_TRUE(first_answer && second_answer);
  // The two flags add up as 0 or 1 each. The sum 1 means exactly one request was credited,
  // whichever the server took first.
  EXPECT_EQ(first_answer->params.GetBool("status") + second_answer->params.GetBool("status"), 1);
  EXPECT_EQ(Detail(*lobby)["amount"], kReward);
  EXPECT_EQ(Detail(second)["amount"], kReward);
  EXPECT_EQ(RewardRows("alice"), 1);
}

TEST_F(LobbyCommandsTest, LeaderBoardIsBestFirstAtMost50RowsOfPublicFieldsOnly) {
  auto alice = Member("alice");
  // 55 ranked members with balances 1010..1550, and an unverified account richer than all of them.
  db_.Exec(
      "INSERT INTO members (username, name, email, password_hash, device_type, device_id, last_login_time, "
      "sign_up_date_time, sign_up_date, amount, total_games, game_won, otp_verified) "
      "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 55) "
      "SELECT 'ranked' || i, 'Ranked ' || i, 'ranked' || i || '@example.org', 'x', 'Handheld', 'device' || i, "
      "'2026-01-01 00:00:00', '2026-01-01 00:00:00', 20260101, 1000 + i * 10, i * 2, i, 1 FROM n");
  db_.Exec(
      "INSERT INTO members (username, name, email, password_hash, sign_up_date_time, sign_up_date, amount) "
      "VALUES ('pending', 'Pending', 'p@example.org', 'x', '2026-01-01 00:00:00', 20260101, 999999)");

  auto answer = alice->Call("LeaderBoard");
  ASSERT_TRUE(answer);
  const auto& rows = answer->params.GetUtfStringArray("user");
  // 56 verified members compete, the 55 inserted ones and alice, so the list has to be cut.
  ASSERT_EQ(rows.size(), 50u);
  // Starts at the largest value so that the first row passes. After it each amount may equal the
  // one before but not exceed it.
  int previous = INT32_MAX;
  for (const auto& text : rows) {
    const json row = json::parse(text, nullptr, false);
    ASSERT_TRUE(row.is_object()) << text;
    EXPECT_LE(row["amount"].get<int>(), previous);
    previous = row["amount"].get<int>();
    EXPECT_NE(row["name"], "Pending");
    // These fields stay in the row but are blanked, while the two checked further down must be
    // missing altogether.
    for (const char* hidden : {"username", "email", "deviceType", "deviceId", "lastLoginTime", "signUpDateTime"})
      EXPECT_EQ(row[hidden], "") << hidden << " of " << text;
    EXPECT_EQ(row["signUpDate"], 0);
    EXPECT_FALSE(row.contains("otpVerified") || row.contains("bonusCollectTime")) << text;
  }
  const json top = json::parse(rows.front());
  // Member i has 1000 + 10 * i coins, 2 * i games and i wins. For i = 55 that makes 1550, 110 and
  // 55, and the 50th row is i = 6 with 1060.
  EXPECT_EQ(top["name"], "Ranked 55");
  EXPECT_EQ(top["amount"], 1550);
  EXPECT_EQ(top["totalGames"], 110);
  EXPECT_EQ(top["gameWon"], 55);
  EXPECT_EQ(json::parse(rows.back())["amount"], 1060);  // ranks 51..56 (down to alice's 0) are cut off
}

TEST_F(LobbyCommandsTest, SupportQueriesAreStoredExactlyWithTheirMemberAndTime) {
  auto alice = Member("alice");
  std::string two_thousand_accents;
  for (int i = 0; i < 2000; ++i) two_thousand_accents += "\xC3\xA9";  // é: 2000 characters, 4000 bytes
  // The first text has multi-byte characters and a space at its end, which must both be kept.
  // Blank texts are refused. The limit counts characters, not bytes: 2000 accents pass with their
  // 4000 bytes, and one more letter makes 2001 and is refused.
  const struct {
    std::string query;
    bool stored;
  } cases[] = {
      {"Mein W\xC3\xBCrfel h\xC3\xA4ngt \xE2\x80\x94 \xE9\xAA\xB0\xE5\xAD\x90 ", true},
      {"", false},
      {" \t\n ", false},
      {std::string(10000, 'q'), false},
      {two_thousand_accents, true},
      {two_thousand_accents + "e", false},
  };
  std::vector<std::string> stored;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.query.substr(0, 20));
    protocol::ParamObject p;
    p.PutUtfString("query", c.query);
    auto answer = alice->Call("Support", p);
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->params.GetBool("status"), c.stored) << answer->params.GetUtfString("message");
    EXPECT_FALSE(answer->params.GetUtfString("message").empty());
    if (c.stored) stored.push_back(c.query);
  }
  // Rows come back in the order they were stored, to be matched one by one with the accepted
  // texts. The third column is the distance in seconds between the stored time and now.
  server::store::Statement rows(db_.handle(),
                                "SELECT member_id, query, abs(strftime('%s', created_at) - strftime('%s', 'now')) "
                                "FROM support_queries ORDER BY id");
  for (const auto& query : stored) {
    ASSERT_TRUE(rows.Step());
    EXPECT_EQ(rows.Int(0), MemberId("alice"));
    EXPECT_EQ(rows.Text(1), query);
    EXPECT_LT(rows.Int(2), 120);
  }
  // No further row may exist, so the refused texts left nothing behind.
  EXPECT_FALSE(rows.Step());

  // --support-queries-per-day 3: the third is stored, the fourth refused.
  protocol::ParamObject p;
  // Two of the six cases were stored, so this text is the third of the day. That it is accepted
  // shows that the four refused ones did not count towards the limit.
  p.PutUtfString("query", "one more");
  EXPECT_TRUE(alice->Call("Support", p)->params.GetBool("status"));
  EXPECT_FALSE(alice->Call("Support", p)->params.GetBool("status"));
  EXPECT_EQ(db_.Number("SELECT count(*) FROM support_queries"), 3);
}

}  // namespace
}  // namespace ludo::testing
