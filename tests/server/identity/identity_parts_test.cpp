// Version comparison, the login throttle, secrets, the outbox file and the member record JSON.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "server/ludo/account_service.h"
#include "server/ludo/login_throttle.h"
#include "server/ludo/otp_notifier.h"
#include "server/ludo/secrets.h"
#include "server/ludo/user_detail.h"

namespace ludo::server::ludo_ext {
namespace {

TEST(VersionBelowTest, ComparesNumerically) {
  EXPECT_TRUE(VersionBelow("0.9", "1.0"));
  EXPECT_TRUE(VersionBelow("1.9", "1.10"));
  EXPECT_FALSE(VersionBelow("1.10", "1.9"));
  EXPECT_FALSE(VersionBelow("1.0", "1"));
  EXPECT_FALSE(VersionBelow("2", "1.5.3"));
  EXPECT_TRUE(VersionBelow("", "0"));
}

TEST(LoginThrottleTest, LocksAfterTheFreeFailuresAndDoublesTheLock) {
  LoginThrottle throttle(3, std::chrono::seconds(10), std::chrono::seconds(25));
  const auto t0 = LoginThrottle::Clock::now();
  for (int i = 0; i < 2; ++i) throttle.RecordFailure("x", t0);
  EXPECT_EQ(throttle.LockedFor("x", t0), 0);
  throttle.RecordFailure("x", t0);
  EXPECT_EQ(throttle.LockedFor("x", t0), 10);
  EXPECT_EQ(throttle.LockedFor("y", t0), 0);  // other names are not affected
  throttle.RecordFailure("x", t0);
  EXPECT_EQ(throttle.LockedFor("x", t0), 20);
  throttle.RecordFailure("x", t0);
  EXPECT_EQ(throttle.LockedFor("x", t0), 25);  // capped
  EXPECT_EQ(throttle.LockedFor("x", t0 + std::chrono::seconds(26)), 0);
  throttle.RecordSuccess("x");
  throttle.RecordFailure("x", t0);
  EXPECT_EQ(throttle.LockedFor("x", t0), 0);
}

TEST(SecretsTest, HashesVerifyAndRandomValuesHaveTheirForm) {
  ASSERT_TRUE(InitSecrets());
  const auto hash = HashPassword("correct horse");
  ASSERT_TRUE(hash);
  EXPECT_EQ(hash->rfind("$argon2id$", 0), 0u);
  EXPECT_TRUE(VerifyPassword(*hash, "correct horse"));
  EXPECT_FALSE(VerifyPassword(*hash, "correct horse "));
  const std::string token = NewSessionToken();
  EXPECT_EQ(token.size(), 64u);
  EXPECT_NE(token, NewSessionToken());
  const std::string otp = NewOtp();
  EXPECT_EQ(otp.size(), 6u);
  EXPECT_EQ(otp.find_first_not_of("0123456789"), std::string::npos);
  EXPECT_EQ(HashSecret("a"), HashSecret("a"));
  EXPECT_NE(HashSecret("a"), HashSecret("b"));
  EXPECT_TRUE(SecretsEqual("abc", "abc"));
  EXPECT_FALSE(SecretsEqual("abc", "abd"));
}

TEST(OutboxNotifierTest, AppendsJsonLinesToAFileOnlyTheOwnerCanRead) {
  const auto path = std::filesystem::temp_directory_path() / ("ludo-outbox-" + std::to_string(::getpid()));
  std::ofstream(path) << "";
  std::filesystem::permissions(path, std::filesystem::perms::all);  // wide open before the first code
  OutboxNotifier outbox(path.string());
  ASSERT_TRUE(outbox.Deliver("ann", "ann@x.org", "123456"));
  ASSERT_TRUE(outbox.Deliver("bob", "bob@x.org", "654321"));
  struct stat st {};
  ASSERT_EQ(stat(path.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  std::ifstream in(path);
  std::string first, second;
  std::getline(in, first);
  std::getline(in, second);
  EXPECT_EQ(nlohmann::json::parse(first)["otp"], "123456");
  EXPECT_EQ(nlohmann::json::parse(second)["username"], "bob");
  std::filesystem::remove(path);
  EXPECT_EQ(MakeOtpNotifier("sms", ""), nullptr);
}

TEST(UserDetailTest, CarriesEveryFieldTheClientMaps) {
  store::MemberRecord m;
  m.username = "ann";
  m.amount = 250;
  m.otp_verified = true;
  m.bonus_collect_time = UtcText(1000000);
  const auto json = nlohmann::json::parse(UserDetailJson(m, 1000000 + 90 * 60));
  for (const char* key : {"username", "name", "profile", "email", "deviceType", "deviceId", "lastLoginTime",
                          "signUpDateTime", "signUpDate", "amount", "totalGames", "gameWon", "activeStatus", "bonusDiff",
                          "bonusCollectTime", "otpVerified"})
    EXPECT_TRUE(json.contains(key)) << key;
  EXPECT_EQ(json["amount"], 250);
  EXPECT_EQ(json["bonusDiff"], 90);
  m.bonus_collect_time.clear();
  EXPECT_EQ(nlohmann::json::parse(UserDetailJson(m, 5))["bonusDiff"], 1440);  // never collected: collectable
}

}  // namespace
}  // namespace ludo::server::ludo_ext
