// One request never ends the server: text cut on character boundaries, stored bytes that are not UTF-8,
// and handlers or worker completions that throw answer that request only.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "tests/integration/server/database_file.h"
#include "tests/integration/server/support/server_process.h"
#include "tests/integration/server/support/test_client.h"

namespace ludo::testing {
namespace {

using nlohmann::json;
namespace pr = protocol;

std::size_t Count(const std::string& text, const std::string& part) {
  std::size_t n = 0;
  for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

TEST(RequestErrorsTest, TextCutToItsLimitEndsOnACharacterBoundary) {
  ServerProcess server;
  auto params = SignUpParams("eve", "eve-password");
  params.PutUtfString("deviceType", std::string(31, 't') + "é");    // the limit (32 bytes) falls inside "é"
  params.PutUtfString("deviceId", std::string(127, 'i') + "日本");  // 128 falls inside "日"
  auto signup = ConnectedGuest(server.port())->Call("SignUp", params);
  ASSERT_TRUE(signup && signup->params.GetBool("status")) << server.ReadLog();
  // The stored row is whole characters: a restarted server answers its logins as before.
  server.Stop();
  ASSERT_TRUE(server.Restart());
  auto login = ConnectedGuest(server.port())->Call("Login", LoginParams("eve", "eve-password"));
  ASSERT_TRUE(login && login->params.GetBool("status")) << server.ReadLog();
  const auto record = json::parse(login->params.GetUtfString("data"), nullptr, false);
  EXPECT_EQ(record.value("deviceType", ""), std::string(31, 't'));
  EXPECT_EQ(record.value("deviceId", ""), std::string(127, 'i'));
}

TEST(RequestErrorsTest, StoredBytesThatAreNotUtf8AreAnsweredAsReplacementCharacters) {
  ServerProcess server;
  TestClient member;
  ASSERT_TRUE(member.Connect(server.port()));
  ASSERT_EQ(member.Login("", "").kind, gameclient::EventKind::kLogin);
  SignUpAndVerify(member, server, "mallory", "mallory-password");
  // Another writer of the database left a name that is not UTF-8.
  DatabaseFile(server.dir() + "/ludo.db")
      .Exec("UPDATE members SET name = CAST(X'41FF42' AS TEXT) WHERE username = 'mallory'");
  auto detail = member.Call("GetUserDetail");
  ASSERT_TRUE(detail && detail->params.GetBool("status")) << server.ReadLog();
  EXPECT_EQ(json::parse(detail->params.GetUtfString("userData"), nullptr, false).value("name", ""),
            "A\xEF\xBF\xBD"
            "B");
  auto board = member.Call("LeaderBoard");
  ASSERT_TRUE(board && board->params.GetBool("status"));
  EXPECT_NE(board->params.GetUtfStringArray("user").at(0).find("A\xEF\xBF\xBD"
                                                               "B"),
            std::string::npos);

  // The one-time password of an unconfirmed member whose stored address is not UTF-8 is still sent.
  auto newcomer = ConnectedGuest(server.port());
  ASSERT_TRUE(newcomer->Call("SignUp", SignUpParams("oscar", "oscar-password")));
  DatabaseFile db(server.dir() + "/ludo.db");
  db.Exec("UPDATE members SET email = CAST(X'6FFF406578616D706C652E6F7267' AS TEXT) WHERE username = 'oscar'");
  db.Exec("DELETE FROM otps");
  auto login = newcomer->Call("Login", LoginParams("oscar", "oscar-password"));
  ASSERT_TRUE(login && login->params.GetBool("status")) << server.ReadLog();
  EXPECT_TRUE(server.LatestOtp("oscar").has_value());
}

// A request whose handler (or whose worker's completion) throws gets "status" false with a message; the
// failure is logged once with the command's name; the caller and everyone else are served on.
struct FailingRequest {
  const char* command;
  bool as_member;
  const char* breakage;  // SQL run by another connection to the database, so that the command fails
  pr::ParamObject params;
};

void PrintTo(const FailingRequest& r, std::ostream* out) { *out << r.command; }

class FailingRequestTest : public ::testing::TestWithParam<FailingRequest> {};

TEST_P(FailingRequestTest, AnswersThatRequestAsFailedAndServesEveryoneOn) {
  const FailingRequest& failing = GetParam();
  ServerProcess server;
  TestClient caller;
  ASSERT_TRUE(caller.Connect(server.port()));
  ASSERT_EQ(caller.Login("", "").kind, gameclient::EventKind::kLogin);
  if (failing.as_member) SignUpAndVerify(caller, server, "carol", "carol-password");
  DatabaseFile(server.dir() + "/ludo.db").Exec(failing.breakage);

  auto answer = caller.Call(failing.command, failing.params);
  ASSERT_TRUE(answer) << server.ReadLog();
  EXPECT_FALSE(answer->params.GetBool("status"));
  EXPECT_FALSE(answer->params.GetUtfString("message").empty());
  EXPECT_TRUE(caller.Call("echo")) << "the caller's connection is served on";
  EXPECT_TRUE(ConnectedGuest(server.port())->Call("echo")) << "other connections are served on";
  EXPECT_EQ(Count(server.ReadLog(), "command " + std::string(failing.command) + " failed"), 1u) << server.ReadLog();
}

pr::ParamObject Query(const std::string& text) {
  pr::ParamObject p;
  p.PutUtfString("query", text);
  return p;
}

INSTANTIATE_TEST_SUITE_P(
    Handlers, FailingRequestTest,
    ::testing::Values(
        FailingRequest{"Support", true, "DROP TABLE support_queries", Query("my coins are gone")},
        FailingRequest{
            "SignUp", false,
            "CREATE TRIGGER no_new_members BEFORE INSERT ON members BEGIN SELECT RAISE(ABORT, 'closed'); END",
            SignUpParams("dave", "dave-password")}),
    [](const auto& test) { return std::string(test.param.command); });

}  // namespace
}  // namespace ludo::testing
