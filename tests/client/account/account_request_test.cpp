// The account requests' shape: addresses, percent-encoding, headers and bodies, and how answers are read.
#include "client/account/account_request.h"

#include <gtest/gtest.h>

#include "account_fixture.h"
#include "client/account/password_change.h"
#include "client/platform/http_await.h"

namespace ludo::testing {
namespace {

// Builds requests with the account helpers, sends them through the default HTTP client to the
// local stub and compares what arrived with the exact text expected; a second group parses canned
// answers. The request tests share one path: script an answer with On, Send, wait while frames
// poll the client, then read SeenAt, which is keyed by the path without its query. The answer
// tests use no fixture, since they only turn strings into records or notices.
class AccountRequestTest : public AccountFixture {
 protected:
  // Sends `request` and waits for its answer.
  void Send(const std::shared_ptr<HttpRequest>& request) {
    HttpClient::Default().Send(request);
    // A failed wait returns from this helper only and the calling test goes on, so each test
    // asserts the number of requests seen before it indexes the first one.
    ASSERT_TRUE(RunUntil([&] { return request->isDone(); }));
  }
};

TEST_F(AccountRequestTest, MemberGetEncodesTheNameAndCarriesTheKeyAndTheToken) {
  stub.On("/api/User/UserDetails", "[]");
  Send(account::MemberGet("/api/User/UserDetails?userid="));
  const auto seen = stub.SeenAt("/api/User/UserDetails");
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].method, "GET");
  // The raw target pins the encoding itself: a space is %20, & is %26, = is %3D, and the two UTF-8
  // bytes of the last letter give %C3%A9. The decoded Param below proves the round trip.
  EXPECT_EQ(seen[0].target, "/api/User/UserDetails?userid=ann%20%26%20bob%3D1%20%C3%A9");
  EXPECT_EQ(seen[0].Param("userid"), kMember);
  EXPECT_EQ(seen[0].Header("SecretKey"), kKey);
  EXPECT_EQ(seen[0].Header("Authorization"), std::string("Bearer ") + kToken);
}

TEST_F(AccountRequestTest, FormPostEncodesEveryValueAndSendsTheFormHeaders) {
  stub.On("/form", "{}");
  Send(account::FormPost(account::Address("/form?userid=", kMember), {{"a b", "x&y=z"}, {"n", "100%"}}));
  const auto seen = stub.SeenAt("/form");
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].method, "POST");
  // Keys are encoded as well as values, the pairs keep their order, and a literal percent sign
  // becomes %25, so "100%" travels as 100%25.
  EXPECT_EQ(seen[0].body, "a%20b=x%26y%3Dz&n=100%25");
  EXPECT_EQ(seen[0].Param("a b"), "x&y=z");
  EXPECT_EQ(seen[0].Param("userid"), kMember);
  EXPECT_EQ(seen[0].Header("Cache-Control"), "no-cache");
  EXPECT_EQ(seen[0].Header("Content-Type"), "application/x-www-form-urlencoded");
  EXPECT_EQ(seen[0].Header("SecretKey"), kKey);
  EXPECT_EQ(seen[0].Header("Authorization"), std::string("Bearer ") + kToken);
}

TEST_F(AccountRequestTest, QueryPostCarriesItsValuesInTheAddressWithAnEmptyBody) {
  stub.On("/api/AccountAPI", "{}");
  Send(account::QueryPost(account::QueryAddress("/api/AccountAPI", {{"userid", "a&b"}, {"password", "p=q #"}}),
                          /*cacheControl=*/false));
  const auto seen = stub.SeenAt("/api/AccountAPI");
  ASSERT_EQ(seen.size(), 1u);
  // An unencoded # would start a fragment and cut the rest off the address, hence %23.
  EXPECT_EQ(seen[0].target, "/api/AccountAPI?userid=a%26b&password=p%3Dq%20%23");
  EXPECT_EQ(seen[0].body, "");
  // Header gives an empty string for a header that did not arrive, which is what passing false
  // asks for.
  EXPECT_EQ(seen[0].Header("Cache-Control"), "");
}

TEST_F(AccountRequestTest, NoSessionMeansNoBearerHeader) {
  SFS::sessionToken("");
  stub.On("/x", "{}");
  Send(account::MemberGet("/x?userid="));
  ASSERT_EQ(stub.SeenAt("/x").size(), 1u);
  // Looks in the header map directly, because Header cannot tell a missing header from an empty
  // one.
  EXPECT_FALSE(stub.SeenAt("/x")[0].headers.contains("Authorization"));
}

TEST_F(AccountRequestTest, PasswordChangeKeepsThePasswordsOutOfTheAddress) {
  stub.On("/api/AccountAPI/Update_Password", R"({"message":"Password changed"})");
  Send(account::PasswordChange("old&=#", "new pass=1&"));
  const auto seen = stub.SeenAt("/api/AccountAPI/Update_Password");
  ASSERT_EQ(seen.size(), 1u);
  // Equality with the bare path proves there is no query, so the values read below can only have
  // come from the body.
  EXPECT_EQ(seen[0].target, "/api/AccountAPI/Update_Password");
  EXPECT_EQ(seen[0].Param("userid"), kMember);
  EXPECT_EQ(seen[0].Param("oldpassword"), "old&=#");
  EXPECT_EQ(seen[0].Param("password"), "new pass=1&");
}

struct Row {
  std::string a;
  void Map(JsonFields& f) { f("a", a); }
};

TEST(AccountAnswerTest, WrappedBareArraysBecomeItems) {
  account::Wrapped<Row> empty;
  ASSERT_TRUE(account::ReadWrapped("[]", empty, "test"));
  EXPECT_TRUE(empty.Items.empty());

  account::Wrapped<Row> two;
  // The second element has a field that Row does not map; it must be ignored and not fail the
  // read.
  ASSERT_TRUE(account::ReadWrapped(R"([{"a":"1"},{"a":"2","b":"x"}])", two, "test"));
  ASSERT_EQ(two.Items.size(), 2u);
  EXPECT_EQ(two.Items[1].a, "2");

  // In turn: no text, text that is not JSON, an object where an array is needed, and an array
  // without its closing bracket.
  for (const char* bad : {"", "not json", "{\"a\":1}", "[{\"a\":\"1\"}"}) {
    account::Wrapped<Row> record;
    EXPECT_FALSE(account::ReadWrapped(bad, record, "test")) << bad;
  }
}

TEST(AccountAnswerTest, AnAnswerWithoutItsRecordOrListIsNoAnswer) {
  struct List {
    std::vector<Row> w;
    void Map(JsonFields& f) { f("w", w); }
  };
  const struct {
    const char* body;
    bool read;  // read as a list
    bool asRecord;  // read where an object or an array is enough
  } cases[] = {{R"({"w":[]})", true, true},    {R"({"w":[{"a":"1"}]})", true, true}, {R"({})", false, false},
               {R"({"w":null})", false, false}, {R"({"w":"rows"})", false, false},     {R"({"w":{}})", false, true},
               {R"([{"w":[]}])", false, false}, {"<html>", false, false}};
  for (const auto& c : cases) {
    List record;
    EXPECT_EQ(account::ReadList(c.body, record, "test", "w"), c.read) << c.body;
    EXPECT_EQ(account::ReadAnswer(c.body, record, "test", "w"), c.asRecord) << c.body;
  }
}

TEST(AccountAnswerTest, NoticesShowTheServiceMessageOrTheBodyAsItIs) {
  EXPECT_EQ(account::NoticeText(R"({"message":"Sorry, too much"})"), "Sorry, too much");
  EXPECT_EQ(account::NoticeText("Sorry, plain text"), "Sorry, plain text");
  // A message that is not a string does not count as one, so the whole body is shown.
  EXPECT_EQ(account::NoticeText(R"({"message":5})"), R"({"message":5})");
}

}  // namespace
}  // namespace ludo::testing
