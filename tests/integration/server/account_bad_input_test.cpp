// Bad input to the account commands against the real ludo-server: empty, 1,000-character and non-ASCII
// names, passwords and e-mail addresses; five wrong one-time passwords; an expired one. Each gets a clear
// "status" false with a "message", and no account appears or changes by it.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "tests/integration/server/database_file.h"
#include "tests/integration/server/support/server_process.h"
#include "tests/integration/server/support/test_client.h"

namespace ludo::testing {
namespace {

using gameclient::EventKind;

// Far past every field's limit, and still within the frame limit before login (4 KiB) that a guest's
// request must fit.
const std::string kLong(1000, 'a');
// The bytes are written as UTF-8 escapes, so what is sent does not depend on the encoding the
// compiler assumes for this source.
const std::string kNonAsciiName = "J\xC3\xBCrgen";                     // Jürgen
const std::string kNonAsciiPassword = "p\xC3\xA4sswort-\xE9\xAA\xB0";  // pässwort-骰
// The literal is cut in two because a hex escape takes in every hex digit after it: unbroken, the
// "c" of "cher" would be read as part of the \xBC escape.
const std::string kNonAsciiEmail =
    "j\xC3\xBCrgen@b\xC3\xBC"
    "cher.example";  // jürgen@bücher.example

// Each test gets a new fixture object and with it its own server process and database, so the
// counts below start from no members and the tests may run in any order.
class AccountBadInputTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_NE(server_.port(), 0); }
  std::unique_ptr<TestClient> Guest() { return ConnectedGuest(server_.port()); }
  // Expects "status" false with a message; returns the answer.
  protocol::ParamObject Refusal(TestClient& c, const std::string& command, const protocol::ParamObject& p) {
    // Also checks that there is an answer at all. Without one the failure is recorded and an empty
    // object returned, so nothing is dereferenced and the caller's loop can go on with its next
    // row.
    auto answer = c.Call(command, p);
    EXPECT_TRUE(answer);
    if (!answer) return {};
    EXPECT_FALSE(answer->params.GetBool("status"));
    EXPECT_FALSE(answer->params.GetBool("versionError"));
    EXPECT_FALSE(answer->params.GetUtfString("message").empty());
    return answer->params;
  }
  // Goes through Refusal, so a caller that ignores the returned text still has the "status" and
  // "message" checks made.
  std::string Refused(TestClient& c, const std::string& command, const protocol::ParamObject& p) {
    return Refusal(c, command, p).GetUtfString("message");
  }
  std::int64_t Members() { return db_.Number("SELECT count(*) FROM members"); }
  // The name is pasted into the SQL text, so it must hold no single quote; the tests pass plain
  // literals such as "erin".
  bool Verified(const std::string& name) {
    return db_.Number("SELECT otp_verified FROM members WHERE username = '" + name + "'") == 1;
  }

  ServerProcess server_;
  // Must stay declared after server_: members are constructed in declaration order and this
  // initializer needs server_.dir(). Destruction runs the other way, so the database handle goes
  // before the server.
  DatabaseFile db_{server_.dir() + "/ludo.db"};
};

// Each row spoils one field and keeps the others good, so a refusal can be put down to that field.
// All rows share one connection, which must therefore survive each refusal.
TEST_F(AccountBadInputTest, SignUpRefusesBadNamesPasswordsAndAddressesAndCreatesNothing) {
  auto c = Guest();
  const struct {
    const char* name;
    std::string username, password, email;
  } cases[] = {
      {"EmptyName", "", "good-password", "a@example.org"},
      {"LongName", kLong, "good-password", "a@example.org"},
      {"NonAsciiName", kNonAsciiName, "good-password", "a@example.org"},
      {"EmptyPassword", "carol", "", "carol@example.org"},
      {"LongPassword", "carol", kLong, "carol@example.org"},
      {"EmptyEmail", "carol", "good-password", ""},
      {"LongEmail", "carol", "good-password", kLong + "@example.org"},
      {"EmailWithoutAt", "carol", "good-password", "carol.example.org"},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.name);
    auto p = SignUpParams(k.username, k.password);
    p.PutUtfString("email", k.email);
    EXPECT_EQ(Refusal(*c, "SignUp", p).GetUtfString("userData"), "");
  }
  // One count after the loop covers all rows: a single account created by any of them would make
  // it 1.
  EXPECT_EQ(Members(), 0);
}

// The password's length is counted in characters: 128 two-byte characters are a password, 129 or 5 are not.
TEST_F(AccountBadInputTest, PasswordLengthsAreCountedInCharacters) {
  auto c = Guest();
  // Gives n characters in 2n bytes. Counting bytes would turn both limits around: of(128) is 256
  // bytes and would be refused, of(5) is 10 bytes and would pass.
  auto of = [](int n) {
    std::string text;
    for (int i = 0; i < n; ++i) text += "\xC3\xA9";  // "é"
    return text;
  };
  EXPECT_EQ(Refused(*c, "SignUp", SignUpParams("fiona", of(129))), "The password must have 6 to 128 characters.");
  EXPECT_EQ(Refused(*c, "SignUp", SignUpParams("fiona", of(5))), "The password must have 6 to 128 characters.");
  // The name "fiona" is used again on purpose: this works only if the two refusals before it left
  // no account behind.
  auto signup = c->Call("SignUp", SignUpParams("fiona", of(128)));
  ASSERT_TRUE(signup);
  EXPECT_TRUE(signup->params.GetBool("status")) << signup->params.GetUtfString("message");
}

TEST_F(AccountBadInputTest, NonAsciiPasswordsAndAddressesAreAccountsLikeAnyOther) {
  auto c = Guest();
  auto p = SignUpParams("juergen", kNonAsciiPassword);
  p.PutUtfString("email", kNonAsciiEmail);
  auto signup = c->Call("SignUp", p);
  ASSERT_TRUE(signup && signup->params.GetBool("status")) << signup->params.GetUtfString("message");
  // "userData" is JSON text inside a string value, so it has to be parsed before the address can
  // be compared byte for byte.
  EXPECT_EQ(nlohmann::json::parse(signup->params.GetUtfString("userData"))["email"], kNonAsciiEmail);
  ASSERT_TRUE(
      c->Call("VerifyOtp", OtpParams("juergen", server_.LatestOtp("juergen").value_or("")))->params.GetBool("status"));

  auto other = Guest();
  // The right password without its last character, which takes three bytes. The refusal shows that
  // the non-ASCII tail counts in the comparison.
  EXPECT_EQ(Refused(*other, "Login", LoginParams("juergen", "p\xC3\xA4sswort-")), "Invalid username or password");
  auto login = other->Call("Login", LoginParams("juergen", kNonAsciiPassword));
  ASSERT_TRUE(login);
  EXPECT_TRUE(login->params.GetBool("status")) << login->params.GetUtfString("message");
}

TEST_F(AccountBadInputTest, LoginRefusesBadNamesAndPasswordsWithOneMessage) {
  auto c = Guest();
  // Makes "dana" a confirmed account, so the last three rows fail on the password alone and the
  // first three on the name.
  SignUpAndVerify(*c, server_, "dana", "dana-password");
  auto guest = Guest();
  const struct {
    const char* name;
    std::string username, password;
  } cases[] = {
      {"EmptyName", "", "dana-password"},
      {"LongName", kLong, "dana-password"},
      {"NonAsciiName", kNonAsciiName, "dana-password"},
      {"EmptyPassword", "dana", ""},
      {"LongPassword", "dana", kLong},
      {"NonAsciiPassword", "dana", kNonAsciiPassword},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.name);
    // The same text whether the name is unknown or the password wrong: nothing to learn about accounts.
    EXPECT_EQ(Refused(*guest, "Login", LoginParams(k.username, k.password)), "Invalid username or password");
  }
  // After six refusals the right password still works on the same connection, so the rows above
  // were not refused by a lock or a limit.
  EXPECT_TRUE(guest->Call("Login", LoginParams("dana", "dana-password"))->params.GetBool("status"));
}

TEST_F(AccountBadInputTest, FiveWrongOneTimePasswordsUseUpTheCodeUntilTheNextLogin) {
  auto c = Guest();
  ASSERT_TRUE(c->Call("SignUp", SignUpParams("erin", "erin-password"))->params.GetBool("status"));
  const std::string code = server_.LatestOtp("erin").value_or("");
  // The code is random to the test, so the wrong one is picked to differ from it: if the code
  // happens to be 000000, 111111 is sent instead.
  const std::string wrong = code == "000000" ? "111111" : "000000";
  // Tries one to four, expecting "4 tries left." down to "1 try left."; the fifth, after the loop,
  // gets the text that no tries are left.
  for (int left = 4; left >= 1; --left)
    EXPECT_EQ(Refused(*c, "VerifyOtp", OtpParams("erin", wrong)),
              "Invalid OTP. " + std::to_string(left) + (left == 1 ? " try" : " tries") + " left.");
  EXPECT_EQ(Refused(*c, "VerifyOtp", OtpParams("erin", wrong)),
            "Invalid OTP. No tries left: log in again to get a new one.");
  Refused(*c, "VerifyOtp", OtpParams("erin", code));  // the right code no longer counts
  EXPECT_FALSE(Verified("erin"));

  auto login = c->Call("Login", LoginParams("erin", "erin-password"));  // sends a fresh code
  ASSERT_TRUE(login && login->params.GetBool("status"));
  // An unconfirmed account may log in; the answer is a success whose "data" JSON says that
  // confirmation is still due.
  EXPECT_EQ(nlohmann::json::parse(login->params.GetUtfString("data"))["otpVerified"], false);
  // LatestOtp is read again here because the code saved before the login is used up.
  EXPECT_TRUE(
      c->Call("VerifyOtp", OtpParams("erin", server_.LatestOtp("erin").value_or("")))->params.GetBool("status"));
  EXPECT_TRUE(Verified("erin"));
  EXPECT_EQ(Members(), 1);
}

TEST_F(AccountBadInputTest, AnExpiredOneTimePasswordIsRefusedAndReplacedAtTheNextLogin) {
  auto c = Guest();
  ASSERT_TRUE(c->Call("SignUp", SignUpParams("fay", "fay-password"))->params.GetBool("status"));
  const std::string code = server_.LatestOtp("fay").value_or("");
  // Puts the expiry one second into the past instead of waiting. No WHERE is needed, as the only
  // code stored is the one for "fay".
  db_.Exec("UPDATE otps SET expires_at = strftime('%s', 'now') - 1");  // its lifetime is over
  EXPECT_EQ(Refused(*c, "VerifyOtp", OtpParams("fay", code)),
            "The one-time password has expired or was never sent. Log in again to get a new one.");
  EXPECT_FALSE(Verified("fay"));
  // The refused try also removed the expired row, so the login below has to store a new code.
  EXPECT_EQ(db_.Number("SELECT count(*) FROM otps"), 0);

  ASSERT_TRUE(c->Call("Login", LoginParams("fay", "fay-password"))->params.GetBool("status"));
  EXPECT_TRUE(c->Call("VerifyOtp", OtpParams("fay", server_.LatestOtp("fay").value_or("")))->params.GetBool("status"));
  EXPECT_TRUE(Verified("fay"));
}

}  // namespace
}  // namespace ludo::testing
