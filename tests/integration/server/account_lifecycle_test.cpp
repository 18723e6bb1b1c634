// An account's life against the real server: log-out revokes its token, logins get fresh ones and old rows
// go; an inactive account is shut out; codes are stored keyed and tried within limits per address;
// unconfirmed accounts expire; code mails are limited.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <iterator>
#include <set>

#include "server/ludo/secrets.h"
#include "tests/integration/server/database_file.h"
#include "tests/integration/server/support/raw_connection.h"
#include "tests/integration/server/support/server_process.h"
#include "tests/integration/server/support/test_client.h"

namespace ludo::testing {
namespace {

namespace pr = protocol;
using gameclient::EventKind;

// One text expected on four paths: password login, zone login by token, collecting rewards and
// confirming a code.
constexpr const char* kInactive = "This account is not active. Please contact support.";

class AccountLifecycleTest : public ::testing::Test {
 protected:
  // The default argument lets plain tests construct the fixture without flags, while a derived
  // fixture can pass server options that must be set before the process starts.
  explicit AccountLifecycleTest(std::vector<std::string> flags = {}) : server_(std::move(flags)) {}
  void SetUp() override { ASSERT_NE(server_.port(), 0); }
  // A zone login on a fresh connection: the LoginError, or nothing when it was accepted.
  std::optional<pr::LoginError> ZoneLoginRefusal(const std::string& name, const std::string& token) {
    const auto result = ZoneLogin(server_.port(), name, token);
    // An empty result means success, so EXPECT_FALSE on this helper states that the token was
    // accepted.
    if (result.accepted) return std::nullopt;
    return pr::LoginError{result.code, result.text};
  }
  // The placeholder keeps a lost answer apart from an answer whose field is empty, and it shows up
  // readably in a failed comparison.
  std::string Field(const std::optional<gameclient::Event>& e, const char* key) {
    return e ? e->params.GetUtfString(key) : "(no answer)";
  }
  // Counts the stored rows without looking at their expiry, so a stale row that was not cleaned up
  // shows in the number.
  std::int64_t Sessions() { return db_.Number("SELECT count(*) FROM sessions"); }
  ServerProcess server_;
  DatabaseFile db_{server_.dir() + "/ludo.db"};
};

// Two devices hold a token each for one member. One ends its session, and both tokens are then
// tried on fresh connections to see which still opens the zone.
TEST_F(AccountLifecycleTest, EndSessionRevokesTheTokenOfThatConnectionOnly) {
  TestClient phone;
  ASSERT_TRUE(phone.Connect(server_.port()));
  ASSERT_EQ(phone.Login("", "").kind, EventKind::kLogin);
  const std::string phone_token = SignUpAndRelogin(phone, server_, "lena", "lena-password");  // zone logout kept it
  auto tablet = ConnectedGuest(server_.port());  // logging in there replaces the phone's connection
  const std::string tablet_token = Field(tablet->Call("Login", LoginParams("lena", "lena-password")), "sessionToken");
  ASSERT_EQ(Sessions(), 2);

  // No token is passed along: the server has to know which one belongs to this connection, and
  // revoking the wrong one would fail the two zone logins below.
  auto ended = tablet->Call("EndSession");
  ASSERT_TRUE(ended);
  EXPECT_TRUE(ended->params.GetBool("status")) << ended->params.GetUtfString("message");
  EXPECT_EQ(Sessions(), 1) << "the revoked row is gone";
  auto refused = ZoneLoginRefusal("lena", tablet_token);
  ASSERT_TRUE(refused);
  EXPECT_EQ(refused->code, pr::ErrorCode::kBadCredentials);
  EXPECT_FALSE(ZoneLoginRefusal("lena", phone_token)) << "the other device's token stays good";
  // A guest has no session to end, so the same command from a fresh guest is answered with an
  // error code.
  EXPECT_EQ(ConnectedGuest(server_.port())->Call("EndSession")->params.GetInt("errorCode"),
            static_cast<int>(pr::ErrorCode::kForbidden));
}

TEST_F(AccountLifecycleTest, EachLoginGetsAFreshTokenAndExpiredRowsArePruned) {
  auto c = ConnectedGuest(server_.port());
  const std::string first = SignUpAndVerify(*c, server_, "milo", "milo-password");
  // Plants a row that expired at second 1 of the Unix epoch. Selecting from members fills in the
  // id of "milo", the only member.
  db_.Exec("INSERT INTO sessions (token_hash, member_id, expires_at) SELECT 'expired', id, 1 FROM members");
  // A set drops duplicates, so a size of 4 after one sign-up and three logins proves that no token
  // was handed out twice.
  std::set<std::string> tokens = {first};
  for (int i = 0; i < 3; ++i) {
    auto guest = ConnectedGuest(server_.port());
    tokens.insert(Field(guest->Call("Login", LoginParams("milo", "milo-password")), "sessionToken"));
  }
  EXPECT_EQ(tokens.size(), 4u);
  EXPECT_EQ(db_.Number("SELECT count(*) FROM sessions WHERE token_hash = 'expired'"), 0);
  // Five rows were written in all: the four live tokens and the planted one. Only the planted one
  // may be gone, so earlier logins stay valid.
  EXPECT_EQ(Sessions(), 4);
}

TEST_F(AccountLifecycleTest, AnInactiveMemberCannotLogInByPasswordOrTokenNorCollectRewards) {
  TestClient member;
  ASSERT_TRUE(member.Connect(server_.port()));
  ASSERT_EQ(member.Login("", "").kind, EventKind::kLogin);
  const std::string token = SignUpAndRelogin(member, server_, "nico", "nico-password");
  // Written straight to the database while "member" is connected, so the server must look the
  // status up again at each request and not rely on what it knew at login.
  db_.Exec("UPDATE members SET active_status = 0 WHERE username = 'nico'");

  auto guest = ConnectedGuest(server_.port());
  auto login = guest->Call("Login", LoginParams("nico", "nico-password"));
  ASSERT_TRUE(login);
  EXPECT_FALSE(login->params.GetBool("status"));
  EXPECT_EQ(login->params.GetUtfString("message"), kInactive);
  EXPECT_EQ(login->params.GetUtfString("sessionToken"), "");
  auto refused = ZoneLoginRefusal("nico", token);
  ASSERT_TRUE(refused);
  // The code is kForbidden and not kBadCredentials, which a revoked token gets: the token itself
  // is still good, but the account is shut.
  EXPECT_EQ(refused->code, pr::ErrorCode::kForbidden);
  EXPECT_EQ(refused->message, kInactive);
  // Still connected from before the ban: the reward is refused and nothing is credited.
  EXPECT_EQ(Field(member.Call("GetRewards"), "message"), kInactive);
  // Checks both places where a reward would leave a trace, the ledger and the member's balance,
  // since a refusal text alone would not prove that nothing was booked.
  EXPECT_EQ(db_.Number("SELECT count(*) FROM ledger"), 0);
  EXPECT_EQ(db_.Number("SELECT amount FROM members WHERE username = 'nico'"), 0);

  // An unconfirmed account that is made inactive cannot be confirmed either.
  auto other = ConnectedGuest(server_.port());
  ASSERT_TRUE(other->Call("SignUp", SignUpParams("olga", "olga-password"))->params.GetBool("status"));
  db_.Exec("UPDATE members SET active_status = 0 WHERE username = 'olga'");
  // The code is the right one, so only the account's status can be the reason for the refusal.
  EXPECT_EQ(Field(other->Call("VerifyOtp", OtpParams("olga", server_.LatestOtp("olga").value_or(""))), "message"),
            kInactive);
}

TEST_F(AccountLifecycleTest, CodesAreStoredKeyedUnderAPrivateServerKey) {
  auto c = ConnectedGuest(server_.port());
  ASSERT_TRUE(c->Call("SignUp", SignUpParams("pia", "pia-password"))->params.GetBool("status"));
  const std::string code = server_.LatestOtp("pia").value_or("");
  const std::string key_path = server_.dir() + "/ludo-server.key";
  struct stat st {};
  ASSERT_EQ(::stat(key_path.c_str(), &st), 0);
  // The mask drops the file type bits that st_mode also carries. 0600 leaves reading and writing
  // to the owner and nothing to group or others.
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  std::ifstream in(key_path, std::ios::binary);
  // The extra parentheses round the first iterator are needed: without them the line would declare
  // a function and not a string.
  const std::string key((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  ASSERT_EQ(key.size(), 32u);
  // The member's id goes in front of the code before hashing, so two members who get the same code
  // still have different stored values.
  const std::string id = std::to_string(db_.Number("SELECT id FROM members WHERE username = 'pia'"));
  const std::string stored = db_.Text("SELECT code_hash FROM otps");
  EXPECT_NE(stored, server::ludo_ext::HashSecret(id + ":" + code)) << "a plain hash is reversed in a second";
  // Worked out again from the key file and the mailed code. This ties the test to the exact
  // "id:code" layout, so a change of that layout in the server has to be made here too.
  EXPECT_EQ(stored, server::ludo_ext::KeyedHash(key, id + ":" + code));
}

TEST_F(AccountLifecycleTest, AStrangerCannotBurnAMembersCodeFromOnePlace) {
  auto member = ConnectedGuest(server_.port());
  ASSERT_TRUE(member->Call("SignUp", SignUpParams("quinn", "quinn-password"))->params.GetBool("status"));
  const std::string code = server_.LatestOtp("quinn").value_or("");
  // The second argument gives this connection another loopback address, so the server can tell its
  // tries from those of the member.
  RawConnection stranger(server_.port(), "127.0.0.3");
  ASSERT_TRUE(stranger.HandshakeAndGuestLogin());
  const std::string wrong = code == "000000" ? "000001" : "000000";
  std::string last;
  // Seven tries go past the allowance, and "last" keeps only the seventh answer, so the refusal
  // must stay the same once the tries are used up.
  for (int i = 0; i < 7; ++i)
    last = stranger.Call("VerifyOtp", OtpParams("quinn", wrong)).value_or(pr::ParamObject{}).GetUtfString("message");
  EXPECT_EQ(last, "Invalid OTP. No tries left: log in again to get a new one.");
  EXPECT_EQ(stranger.Call("VerifyOtp", OtpParams("quinn", code))->GetUtfString("message"), last) << "not from there";
  // The member's own connection still gets through with the same code, so the stranger's wrong
  // tries neither deleted it nor used up the member's.
  auto verified = member->Call("VerifyOtp", OtpParams("quinn", code));
  ASSERT_TRUE(verified);
  EXPECT_TRUE(verified->params.GetBool("status")) << verified->params.GetUtfString("message");
}

TEST_F(AccountLifecycleTest, AnUnconfirmedAccountExpiresAndFreesItsName) {
  auto first = ConnectedGuest(server_.port());
  ASSERT_TRUE(first->Call("SignUp", SignUpParams("rosa", "rosa-password"))->params.GetBool("status"));
  auto second = ConnectedGuest(server_.port());
  EXPECT_EQ(Field(second->Call("SignUp", SignUpParams("rosa", "other-password")), "message"),
            "Username already exists");
  // Moves the sign-up 25 hours back, in the text format the column holds, so the test need not
  // wait for the account to expire.
  db_.Exec("UPDATE members SET sign_up_date_time = strftime('%Y-%m-%d %H:%M:%S', 'now', '-25 hours')");
  // The new spelling "Rosa" tells the two accounts apart: the queries below must find one row with
  // the capital letter, so the old row was removed and not kept or reused.
  auto again = second->Call("SignUp", SignUpParams("Rosa", "other-password"));
  ASSERT_TRUE(again);
  EXPECT_TRUE(again->params.GetBool("status")) << again->params.GetUtfString("message");
  EXPECT_EQ(db_.Text("SELECT username FROM members"), "Rosa");
  EXPECT_EQ(db_.Number("SELECT count(*) FROM members"), 1);
}

// Reuses the helpers of the base fixture but starts the server with low limits: two mails per
// connection, three per e-mail address and four wrong codes per network address.
class OtpLimitsTest : public AccountLifecycleTest {
 protected:
  OtpLimitsTest()
      : AccountLifecycleTest(
            {"--otp-mails-per-connection", "2", "--otp-mails-per-email", "3", "--otp-address-failures", "4"}) {}
};

TEST_F(OtpLimitsTest, MailsArePerConnectionAndPerEMailAddressAndWrongCodesPerAddress) {
  constexpr const char* kLimited = "Too many one-time passwords were sent. Please try again later.";
  auto signup = [](TestClient& c, const std::string& name, const std::string& email) {
    auto p = SignUpParams(name, "good-password");
    p.PutUtfString("email", email);
    auto answer = c.Call("SignUp", p);
    return answer ? answer->params.GetUtfString("message") : "(no answer)";
  };
  auto one = ConnectedGuest(server_.port());
  EXPECT_NE(signup(*one, "sam1", "a@example.org"), kLimited);
  EXPECT_NE(signup(*one, "sam2", "b@example.org"), kLimited);
  EXPECT_EQ(signup(*one, "sam3", "c@example.org"), kLimited);  // the third on one connection
  auto two = ConnectedGuest(server_.port());
  EXPECT_NE(signup(*two, "sam4", "a@example.org"), kLimited);
  EXPECT_NE(signup(*two, "sam5", "A@example.org"), kLimited);
  auto three = ConnectedGuest(server_.port());
  EXPECT_EQ(signup(*three, "sam6", "a@EXAMPLE.org"), kLimited);  // the fourth to one address
  // Four sign-ups passed: sam1, sam2, sam4 and sam5. The two refused ones, sam3 and sam6, must not
  // leave a row.
  EXPECT_EQ(db_.Number("SELECT count(*) FROM members"), 4) << "no account without its code";

  // Wrong codes from one address for several members: past the limit even a right one is not tried.
  RawConnection stranger(server_.port(), "127.0.0.4");
  ASSERT_TRUE(stranger.HandshakeAndGuestLogin());
  // One wrong code for each of four members reaches the limit of 4 for this address, while no
  // single member's tries run out. The fifth request is then refused by the address limit and not
  // by the member's own.
  for (const char* name : {"sam1", "sam2", "sam4", "sam5"}) stranger.Call("VerifyOtp", OtpParams(name, "999999x"));
  EXPECT_EQ(
      stranger.Call("VerifyOtp", OtpParams("sam1", server_.LatestOtp("sam1").value_or("")))->GetUtfString("message"),
      "Too many wrong one-time passwords from your network. Try again later.");
}

}  // namespace
}  // namespace ludo::testing
