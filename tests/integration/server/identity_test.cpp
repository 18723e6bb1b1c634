// Guests, sign-up with the one-time password from the outbox, verification, password login and token zone login.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <nlohmann/json.hpp>

#include "tests/integration/server/support/server_process.h"
#include "tests/integration/server/support/test_client.h"

namespace ludo::testing {
namespace {

using gameclient::EventKind;

// Talks to a running server through game clients, first as guests and then as members. A guest
// connection carries the account commands, whose answers hold a status flag, a message and JSON
// text. Sign-up must come first, because it puts the one-time password in the outbox, and only the
// verification after it yields the session token that a zone login needs. GoogleTest builds a new
// fixture for each test, so the tests share no ServerProcess object.
class IdentityTest : public ::testing::Test {
 protected:
  // A fatal failure in SetUp skips the test body, so with port 0 no test goes on to connect.
  void SetUp() override { ASSERT_NE(server_.port(), 0); }
  std::unique_ptr<TestClient> GuestClient() { return ConnectedGuest(server_.port()); }
  ServerProcess server_;
};

TEST_F(IdentityTest, EmptyNameLoginMakesAGuestWithAGeneratedName) {
  TestClient c;
  ASSERT_TRUE(c.Connect(server_.port()));
  const auto login = c.Login("", "");
  ASSERT_EQ(login.kind, EventKind::kLogin);
  // rfind with start position 0 can match only at the very beginning, so this is a prefix test:
  // "guest#7" gives 0, "my-guest#7" gives npos.
  EXPECT_EQ(login.user->name.rfind("guest#", 0), 0u) << login.user->name;
  // A dot calls the test helper and an arrow the game client inside it. Where the helper is held
  // by a unique_ptr, the inner client is reached as (*c)->.
  EXPECT_EQ(c->CurrentZone(), "TavloLudoZone");
  EXPECT_EQ(c->MySelf(), login.user);
}

TEST_F(IdentityTest, SignUpVerifyThenLogInWithTheTokenAndWithThePassword) {
  auto c = GuestClient();
  auto signup = c->Call("SignUp", SignUpParams("alice", "secret-pass"));
  ASSERT_TRUE(signup);
  // Must be fatal: the parse below throws on text that is not JSON, and the message printed here
  // tells why the sign-up was refused.
  ASSERT_TRUE(signup->params.GetBool("status")) << signup->params.GetUtfString("message");
  EXPECT_FALSE(signup->params.GetBool("versionError"));
  const auto record = nlohmann::json::parse(signup->params.GetUtfString("userData"));
  EXPECT_EQ(record["username"], "alice");
  EXPECT_EQ(record["email"], "alice@example.org");
  // The account exists from sign-up on, but stays unverified until VerifyOtp succeeds further
  // down.
  EXPECT_EQ(record["otpVerified"], false);
  EXPECT_EQ(record["amount"], 0);

  struct stat st {};
  ASSERT_EQ(stat(server_.outbox_path().c_str(), &st), 0);
  // The mask drops the file type bits of st_mode and keeps the permissions. The outbox holds
  // one-time passwords that can be read back, as LatestOtp does next, so only its owner may read
  // or write it.
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  const auto otp = server_.LatestOtp("alice");
  ASSERT_TRUE(otp);
  EXPECT_EQ(otp->size(), 6u);

  protocol::ParamObject wrong;
  // The guess has to be wrong whatever code was drawn: normally 000000, but 111111 if the real
  // code happens to be 000000.
  wrong.PutUtfString("otp", *otp == "000000" ? "111111" : "000000");
  wrong.PutUtfString("username", "alice");
  auto refused = c->Call("VerifyOtp", wrong);
  ASSERT_TRUE(refused);
  EXPECT_FALSE(refused->params.GetBool("status"));
  // One miss uses up one try and leaves four. The correct code sent afterwards must still be
  // accepted.
  EXPECT_EQ(refused->params.GetUtfString("message"), "Invalid OTP. 4 tries left.");

  protocol::ParamObject right;
  right.PutUtfString("otp", *otp);
  right.PutUtfString("username", "alice");
  auto verified = c->Call("VerifyOtp", right);
  ASSERT_TRUE(verified);
  ASSERT_TRUE(verified->params.GetBool("status")) << verified->params.GetUtfString("message");
  const std::string token = verified->params.GetUtfString("sessionToken");
  EXPECT_EQ(token.size(), 64u);
  EXPECT_EQ(nlohmann::json::parse(verified->params.GetUtfString("data"))["otpVerified"], true);
  // Guests are refused this command, so an answer with the name shows that verification turned the
  // same connection into alice's, without a new login.
  EXPECT_EQ(c->Call("BenchWhoAmI")->params.GetUtfString("name"), "alice");  // the account is bound

  // The re-login of the client: logout, then a zone login under the member's name with the token.
  ASSERT_TRUE((*c)->Logout());
  ASSERT_TRUE(c->WaitFor(EventKind::kLogout));
  const auto member_login = c->Login("alice", token);
  ASSERT_EQ(member_login.kind, EventKind::kLogin);
  EXPECT_EQ(member_login.user->name, "alice");

  // The password login of a guest gives a fresh token that also admits a zone login.
  auto other = GuestClient();
  // This is the account command sent over a guest's connection, which takes the password. The zone
  // login through TestClient::Login takes the token instead.
  auto login = other->Call("Login", LoginParams("alice", "secret-pass"));
  ASSERT_TRUE(login);
  ASSERT_TRUE(login->params.GetBool("status")) << login->params.GetUtfString("message");
  EXPECT_EQ(nlohmann::json::parse(login->params.GetUtfString("data"))["username"], "alice");
  const std::string second_token = login->params.GetUtfString("sessionToken");
  EXPECT_NE(second_token, token);
  TestClient third;
  ASSERT_TRUE(third.Connect(server_.port()));
  EXPECT_EQ(third.Login("alice", second_token).kind, EventKind::kLogin);

  // Neither the password, the one-time password nor a token reaches the log.
  const std::string log = server_.ReadLog();
  EXPECT_EQ(log.find("secret-pass"), std::string::npos);
  EXPECT_EQ(log.find(*otp), std::string::npos);
  EXPECT_EQ(log.find(token), std::string::npos);
  EXPECT_EQ(log.find(second_token), std::string::npos);
}

TEST_F(IdentityTest, ZoneLoginUnderAMembersNameNeedsItsToken) {
  auto c = GuestClient();
  const std::string token = SignUpAndVerify(*c, server_, "bob", "bob-password");
  // The candidates are no password, the account's real password, and a string as long as a real
  // token. The first shows that an empty password does not turn a taken name into a guest login,
  // the second that the password is no substitute for the token.
  for (const std::string& password : std::vector<std::string>{"", "bob-password", std::string(64, 'a')}) {
    TestClient intruder;
    ASSERT_TRUE(intruder.Connect(server_.port()));
    const auto answer = intruder.Login("bob", password);
    EXPECT_EQ(answer.kind, EventKind::kLoginError) << "password '" << password << "'";
    EXPECT_EQ(answer.code, protocol::ErrorCode::kBadCredentials);
  }
  // The three refusals above must not have used up or revoked the real token.
  TestClient rightful;
  ASSERT_TRUE(rightful.Connect(server_.port()));
  EXPECT_EQ(rightful.Login("bob", token).kind, EventKind::kLogin);
}

TEST_F(IdentityTest, AMemberLoggingInAgainReplacesTheOlderConnection) {
  auto c = GuestClient();
  const std::string token = SignUpAndVerify(*c, server_, "carol", "carol-password");
  TestClient second;
  ASSERT_TRUE(second.Connect(server_.port()));
  // The first connection has belonged to carol since her verification, so this login makes two for
  // one member in the same zone. The newer one wins and the older is told why it was closed.
  ASSERT_EQ(second.Login("carol", token).kind, EventKind::kLogin);
  auto lost = c->WaitFor(EventKind::kConnectionLost);
  ASSERT_TRUE(lost);
  EXPECT_EQ(lost->text, "logged in on another connection");
}

TEST_F(IdentityTest, AccountCommandsRefuseBadInputAndOldVersions) {
  auto c = GuestClient();
  // No alice was signed up in this test, yet the answer has to name the version as the reason, not
  // just fail.
  auto old = c->Call("Login", LoginParams("alice", "x", "0.9"));
  ASSERT_TRUE(old);
  EXPECT_FALSE(old->params.GetBool("status"));
  EXPECT_TRUE(old->params.GetBool("versionError"));
  auto old_signup = c->Call("SignUp", [] {
    auto p = SignUpParams("zed", "zed-password");
    p.PutUtfString("version", "0.1");
    return p;
  }());
  EXPECT_TRUE(old_signup->params.GetBool("versionError"));

  SignUpAndVerify(*c, server_, "dave", "dave-password");
  auto again = GuestClient();
  auto duplicate = again->Call("SignUp", SignUpParams("dave", "another-password"));
  EXPECT_FALSE(duplicate->params.GetBool("status"));
  EXPECT_EQ(duplicate->params.GetUtfString("message"), "Username already exists");
  // A one-character user name is refused, and so is a login for a name that no account has.
  EXPECT_FALSE(again->Call("SignUp", SignUpParams("x", "short-name"))->params.GetBool("status"));
  EXPECT_FALSE(again->Call("Login", LoginParams("nobody", "whatever"))->params.GetBool("status"));
}

TEST_F(IdentityTest, RepeatedFailedLoginsLockTheNameForThatAddressEvenForTheRightPassword) {
  auto c = GuestClient();
  SignUpAndVerify(*c, server_, "erin", "erin-password");
  auto guest = GuestClient();
  // All five failures get the ordinary message, so the lock first shows on the sixth attempt.
  for (int i = 0; i < 5; ++i) {
    auto wrong = guest->Call("Login", LoginParams("erin", "wrong-" + std::to_string(i)));
    ASSERT_TRUE(wrong);
    EXPECT_EQ(wrong->params.GetUtfString("message"), "Invalid username or password");
  }
  // The password is correct here, so only the lock can be the reason for the refusal.
  auto locked = guest->Call("Login", LoginParams("erin", "erin-password"));
  ASSERT_TRUE(locked);
  EXPECT_FALSE(locked->params.GetBool("status"));
  EXPECT_NE(locked->params.GetUtfString("message").find("Too many failed logins"), std::string::npos);
}

TEST_F(IdentityTest, GuestsReachOnlyTheAccountCommands) {
  auto c = GuestClient();
  auto refused = c->Call("BenchWhoAmI");
  ASSERT_TRUE(refused);
  EXPECT_FALSE(refused->params.GetBool("status"));
  EXPECT_EQ(refused->params.GetInt("errorCode"), static_cast<int>(protocol::ErrorCode::kForbidden));
  // The bench commands open no room to guests: neither making one nor joining one.
  protocol::ParamObject room;
  room.PutUtfString("name", "G");
  room.PutBool("join", true);
  auto made = c->Call("BenchRoom", room);
  ASSERT_TRUE(made);
  EXPECT_EQ(made->params.GetInt("errorCode"), static_cast<int>(protocol::ErrorCode::kForbidden));
  // An event that must not come can only be checked by waiting a limited time, here 200 ms.
  EXPECT_FALSE(c->Receives(EventKind::kRoomJoin, std::chrono::milliseconds(200)));
  auto member = GuestClient();
  ASSERT_TRUE(member->Call("BenchMember"));
  ASSERT_TRUE(member->Call("BenchRoom", room)->params.GetBool("status"));
  // The room has to exist before the guest tries to join it. Otherwise the join could fail because
  // there is no such room instead of being forbidden.
  ASSERT_TRUE(member->WaitFor(EventKind::kRoomJoin));
  (*c)->JoinRoom("G");
  auto join = c->WaitFor(EventKind::kRoomJoinError);
  ASSERT_TRUE(join);
  EXPECT_EQ(join->code, protocol::ErrorCode::kForbidden);
}

}  // namespace
}  // namespace ludo::testing
