// The help desk of the account service against the real server: a ticket posted is listed with the lobby's
// queries, another member's uid is refused, bad values and the daily limit are answered.
#include <gtest/gtest.h>

#include "tests/integration/team/team_fixture.h"

namespace ludo::testing {
namespace {

// Posts help desk tickets over HTTP and reads them back, by listing them or by counting rows in
// support_queries. SetUp creates ann and bob; ann's bot is kept because one test also sends a
// query through her lobby connection, while bob needs only his token. Post takes the uid and the
// member whose token is sent separately, so a test can make them disagree. The daily limit is set
// to 3 so that a few posts reach it.
class HelpDeskTest : public TeamTest {
 protected:
  HelpDeskTest() : TeamTest({"--support-queries-per-day", "3"}) {}
  void SetUp() override {
    TeamTest::SetUp();
    ann_ = Sponsored("ann", "");
    Sponsored("bob", "");
  }
  httplib::Result Post(const std::string& query, const std::string& file_name, const std::string& uid,
                       const std::string& as = "ann") {
    return http_.PostForm("/api/HelpDesk/HelpDeskPost", {{"query", query}, {"file_name", file_name}, {"uid", uid}},
                          {kTestApiKey, tokens_[as]});
  }
  std::unique_ptr<MatchBot> ann_;
};

TEST_F(HelpDeskTest, APostedTicketIsListedWithTheLobbysQueries) {
  // A member without tickets gets an empty array, not null or a missing field.
  EXPECT_EQ(Read("/api/HelpDesk/helpDesk?userid=ann", "ann")["model"], nlohmann::json::array());
  auto lobby = ann_->client().Call("Support", [] {
    protocol::ParamObject p;
    p.PutUtfString("query", "from the lobby");
    return p;
  }());
  ASSERT_TRUE(lobby && lobby->params.GetBool("status"));
  // The text holds a three-byte UTF-8 dash and an ampersand, to show that both survive form
  // encoding and storage. The uid in capitals still counts as ann's own.
  const auto posted = Post("The dice froze \xE2\x80\x94 twice & more", "shot.png", "ANN");
  EXPECT_EQ(Status(posted), 200) << Body(posted);
  EXPECT_NE(Body(posted).find("Thank you"), std::string::npos) << Body(posted);

  const auto list = Read("/api/HelpDesk/helpDesk?userid=ann", "ann");
  ASSERT_EQ(list["model"].size(), 2u) << list.dump();
  // The newest ticket is listed first: the lobby query was sent earlier but comes second.
  EXPECT_EQ(list["model"][0].value("query", ""), "The dice froze \xE2\x80\x94 twice & more");
  EXPECT_EQ(list["model"][0].value("file_name", ""), "shot.png");
  EXPECT_EQ(list["model"][0].value("status", ""), "open");
  EXPECT_EQ(list["model"][0].value("row", ""), "1");
  EXPECT_EQ(list["model"][1].value("query", ""), "from the lobby");
  EXPECT_EQ(Read("/api/HelpDesk/helpDesk?userid=bob", "bob")["model"].size(), 0u);
}

TEST_F(HelpDeskTest, AForeignUidBadValuesAndTheDailyLimitAreRefused) {
  // Each row has one bad value and is otherwise acceptable, so the status can be traced to it. In
  // the last row 0xC3 opens a two-byte character whose second byte never comes.
  const struct {
    const char* what;
    std::string query, file_name, uid;
    int status;
  } cases[] = {
      {"another member's uid", "hello", "", "bob", 403},
      {"no uid", "hello", "", "", 400},
      {"a blank query", " \n ", "", "ann", 400},
      {"a query too long", std::string(2001, 'q'), "", "ann", 400},
      {"a file name with a control character", "hello", "a\x01.png", "ann", 400},
      {"a file name too long", "hello", std::string(129, 'f'), "ann", 400},
      {"text cut inside a UTF-8 character", "caf\xC3", "", "ann", 400},
  };
  for (const auto& c : cases) {
    const auto answer = Post(c.query, c.file_name, c.uid);
    EXPECT_EQ(Status(answer), c.status) << c.what << ": " << Body(answer);
    // An answer that is not JSON parses to a discarded value, for which contains is false, so it
    // fails the check without throwing.
    EXPECT_TRUE(nlohmann::json::parse(Body(answer), nullptr, false).contains("message")) << c.what;
  }
  EXPECT_EQ(db_.Number("SELECT count(*) FROM support_queries"), 0);
  // All three posts pass although seven were refused before, so refused tickets do not use up the
  // daily limit.
  for (int i = 0; i < 3; ++i) EXPECT_EQ(Status(Post("query " + std::to_string(i), "", "ann")), 200);
  EXPECT_EQ(Status(Post("one too many", "", "ann")), 429);
  EXPECT_EQ(Status(Post("bob's own", "", "bob", "bob")), 200) << "the limit is per member";
  // Three from ann and one from bob; the post over the limit was not stored.
  EXPECT_EQ(db_.Number("SELECT count(*) FROM support_queries"), 4);
}

}  // namespace
}  // namespace ludo::testing
