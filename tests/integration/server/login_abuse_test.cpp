// Logins as an attacker tries them: hostile names, bad zone logins against a member, guessing from one
// address and from many, and names that differ only in letter case or hide invisible characters.
#include <gtest/gtest.h>

#include <chrono>
#include <nlohmann/json.hpp>

#include "tests/integration/server/database_file.h"
#include "tests/integration/server/support/raw_connection.h"
#include "tests/integration/server/support/server_process.h"
#include "tests/integration/server/support/test_client.h"

namespace ludo::testing {
namespace {

namespace pr = protocol;
using gameclient::EventKind;

// Tries wrong logins by two routes: the Login command with a password on a guest's connection, and
// the zone login with a token on a fresh one. The helpers boil each attempt down to one value, a
// message or an error code, that a test can compare directly. RawConnection can choose its
// loopback source address, so one machine can act as many clients. Most tests sign up a member,
// cause failures under the name, and then check what the right password or token still achieves.
class LoginAbuseTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_NE(server_.port(), 0); }
  // A guest connection from the given loopback source address.
  std::unique_ptr<RawConnection> GuestFrom(const char* source) {
    auto c = std::make_unique<RawConnection>(server_.port(), source);
    EXPECT_TRUE(c->connected() && c->HandshakeAndGuestLogin()) << source;
    return c;
  }
  // A missing answer becomes a text that matches no expected message, so the comparison fails
  // instead of a null answer being read.
  std::string LoginMessage(RawConnection& c, const std::string& name, const std::string& password) {
    auto answer = c.Call("Login", LoginParams(name, password));
    return answer ? answer->GetUtfString("message") : "(no answer)";
  }
  // A zone login on a fresh connection: the code of the refusal, or kNone when accepted (name in *name_out).
  pr::ErrorCode ZoneLogin(const std::string& name, const std::string& password, std::string* name_out = nullptr) {
    // The qualifier is needed: inside the class, the plain name would find this method and not the
    // free function. When the login is accepted, the result's text is the user name the server
    // gave.
    const auto result = testing::ZoneLogin(server_.port(), name, password);
    if (result.accepted && name_out) *name_out = result.text;
    return result.accepted ? pr::ErrorCode::kNone : result.code;
  }
  // The connection used for the sign-up ends with this call. The account stays, and the token is
  // what the test goes on with.
  std::string Member(const std::string& name, const std::string& password) {
    auto c = ConnectedGuest(server_.port());
    return SignUpAndVerify(*c, server_, name, password);
  }
  ServerProcess server_;
};

TEST_F(LoginAbuseTest, HostileNamesAreRefusedBeforeTheThrottleTheStoreAndTheLog) {
  const std::string token = Member("vera", "vera-password");
  // The name contains a line break followed by what looks like a complete log entry. Written to
  // the log as it is, it would show up there as a line of its own.
  const std::string forged = "x\n2026-01-01T00:00:00.000Z conn 9 login zone=TavloLudoZone user=admin (member)";
  const std::vector<std::string> names = {
      std::string(3000, 'n'), forged, "vera\r", "J\xC3\xBCrgen", "a b", "ve", "vera\xE2\x80\x8B", "bench#1",
  };
  auto guest = GuestFrom("127.0.0.1");
  for (int round = 0; round < 6; ++round) {  // more than the free failures of any one name
    for (const std::string& name : names) {
      SCOPED_TRACE(name.substr(0, 40));
      EXPECT_EQ(LoginMessage(*guest, name, "whatever-password"), "Invalid username or password");
      // The token is vera's real one, so names that merely resemble hers, with a carriage return
      // or a zero-width space at the end, must not be taken for hers.
      EXPECT_EQ(ZoneLogin(name, token), pr::ErrorCode::kBadCredentials);
    }
  }
  const std::string log = server_.ReadLog();
  EXPECT_EQ(log.find("failed login for"), std::string::npos) << "no hostile name reached the log";
  EXPECT_EQ(log.find("\n2026-01-01T00:00:00.000Z conn 9"), std::string::npos) << "no forged line";
  EXPECT_EQ(log.find("nnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnn"),
            std::string::npos);
  // Nothing was locked by them.
  EXPECT_EQ(ZoneLogin("vera", token), pr::ErrorCode::kNone);
  // This comes from the connection that has just failed 48 times, 8 names in 6 rounds, and still
  // it is not locked.
  EXPECT_EQ(LoginMessage(*guest, "vera", "vera-password"), "Login successful");
}

TEST_F(LoginAbuseTest, AValidTokenIsNeverRefusedAfterBadZoneLoginsUnderTheName) {
  const std::string token = Member("tess", "tess-password");
  // Twelve tokens of the right length, made of the letters a to f in turn, so each is tried twice.
  // That is well past the five failures that lock a password login.
  for (int i = 0; i < 12; ++i)
    EXPECT_EQ(ZoneLogin("tess", std::string(64, 'a' + i % 6)), pr::ErrorCode::kBadCredentials);
  std::string name;
  EXPECT_EQ(ZoneLogin("tess", token, &name), pr::ErrorCode::kNone);
  EXPECT_EQ(name, "tess");
  auto guest = GuestFrom("127.0.0.1");
  EXPECT_EQ(LoginMessage(*guest, "tess", "tess-password"), "Login successful");
}

TEST_F(LoginAbuseTest, GuessingFromOneAddressLocksOnlyThatAddress) {
  const std::string token = Member("ines", "ines-password");
  auto attacker = GuestFrom("127.0.0.2");
  for (int i = 0; i < 5; ++i)
    EXPECT_EQ(LoginMessage(*attacker, "ines", "guess-" + std::to_string(i)), "Invalid username or password");
  // The sixth attempt has the right password and is refused all the same. Only the beginning is
  // compared, as the waiting time varies.
  EXPECT_EQ(LoginMessage(*attacker, "ines", "ines-password").rfind("Too many failed logins. Try again in ", 0), 0u);
  EXPECT_EQ(LoginMessage(*attacker, "INES", "guess-x").rfind("Too many failed logins.", 0), 0u) << "any letter case";
  // The member, elsewhere, is not locked out by it: by password or by token.
  auto member = GuestFrom("127.0.0.1");
  EXPECT_EQ(LoginMessage(*member, "ines", "ines-password"), "Login successful");
  EXPECT_EQ(ZoneLogin("ines", token), pr::ErrorCode::kNone);
}

TEST_F(LoginAbuseTest, ANameGuessedFromManyAddressesIsSlowedButNotShut) {
  Member("omar", "omar-password");
  for (int i = 0; i < 12; ++i) {
    const std::string source = "127.0.1." + std::to_string(10 + i);
    auto attacker = GuestFrom(source.c_str());
    EXPECT_EQ(LoginMessage(*attacker, "omar", "guess-" + std::to_string(i)), "Invalid username or password") << source;
  }
  auto member = GuestFrom("127.0.0.1");
  // A steady clock is not moved by changes to the system time, which could falsify the measured
  // delay.
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(LoginMessage(*member, "omar", "omar-password"), "Login successful");
  EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(250)) << "held back, not refused";
}

TEST_F(LoginAbuseTest, UserNamesIgnoreLetterCaseAndAreKeptAsTyped) {
  const std::string token = Member("DaveK", "dave-password");
  auto guest = ConnectedGuest(server_.port());
  for (const char* twin : {"davek", "DAVEK", "dAvEk"}) {
    auto signup = guest->Call("SignUp", SignUpParams(twin, "other-password"));
    ASSERT_TRUE(signup);
    EXPECT_EQ(signup->params.GetUtfString("message"), "Username already exists") << twin;
  }
  auto login = guest->Call("Login", LoginParams("DAVEK", "dave-password"));
  ASSERT_TRUE(login && login->params.GetBool("status")) << login->params.GetUtfString("message");
  EXPECT_EQ(nlohmann::json::parse(login->params.GetUtfString("data"))["username"], "DaveK");
  std::string name;
  EXPECT_EQ(ZoneLogin("davek", token, &name), pr::ErrorCode::kNone);
  // The login was typed as "davek", but the server answers with the spelling chosen at sign-up.
  EXPECT_EQ(name, "DaveK");
  DatabaseFile db(server_.dir() + "/ludo.db");
  // One row is left, so none of the three other spellings created an account.
  EXPECT_EQ(db.Number("SELECT count(*) FROM members"), 1);
}

TEST_F(LoginAbuseTest, DisplayNamesRefuseControlAndInvisibleCharacters) {
  auto guest = ConnectedGuest(server_.port());
  // Some literals are split because a hex escape swallows every hex digit that follows: unsplit,
  // the a of "ahsA" would become part of \xAE.
  const std::vector<std::string> names = {
      "Asha\xE2\x80\x8B",  // zero-width space: looks like "Asha"
      "\xE2\x80\xAE"
      "ahsA",         // right-to-left override
      "Asha\nAdmin",  // line break
      "\xEF\xBB\xBF"
      "Asha",          // byte order mark
      "\xE3\x85\xA4",  // Hangul filler: looks empty
      "As\xC2\xADha",  // soft hyphen
  };
  for (std::size_t i = 0; i < names.size(); ++i) {
    // Each attempt has a fresh, acceptable user name and password, so the display name is the only
    // thing left to refuse.
    auto p = SignUpParams("shown" + std::to_string(i), "good-password");
    p.PutUtfString("name", names[i]);
    auto signup = guest->Call("SignUp", p);
    ASSERT_TRUE(signup);
    EXPECT_EQ(signup->params.GetUtfString("message"), "The name may not contain control or invisible characters.") << i;
  }
  DatabaseFile db(server_.dir() + "/ludo.db");
  EXPECT_EQ(db.Number("SELECT count(*) FROM members"), 0);
}

}  // namespace
}  // namespace ludo::testing
