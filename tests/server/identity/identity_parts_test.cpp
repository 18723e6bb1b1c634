// Version comparison, the login throttle, secrets, the outbox file and the member record JSON.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "server/ludo/account_service.h"
#include "server/ludo/login_throttle.h"
#include "server/ludo/name_rules.h"
#include "server/ludo/otp_notifier.h"
#include "server/ludo/secrets.h"
#include "server/ludo/user_detail.h"

namespace ludo::server::ludo_ext {
namespace {

// Exercises the identity helpers directly, with no server or database behind them. The throttle
// and counter tests pass in their own clock readings, so locks, delays and quiet periods run out
// without sleeping, and the user detail test passes the present time as a plain count of seconds.
// State builds up within a test: the recorded failures must come in the order shown, since an
// expected lock or delay follows from the count so far. The outbox test works on a real temporary
// file, because the file's permission bits are part of what it checks.
TEST(VersionBelowTest, ComparesNumerically) {
  EXPECT_TRUE(VersionBelow("0.9", "1.0"));
  // Parts compare as numbers: as text, "1.10" would sort before "1.9".
  EXPECT_TRUE(VersionBelow("1.9", "1.10"));
  EXPECT_FALSE(VersionBelow("1.10", "1.9"));
  // A trailing zero part does not put "1.0" below "1".
  EXPECT_FALSE(VersionBelow("1.0", "1"));
  EXPECT_FALSE(VersionBelow("2", "1.5.3"));
  // An empty version is below even "0", so a missing version does not pass as the lowest real one.
  EXPECT_TRUE(VersionBelow("", "0"));
}

TEST(LoginThrottleTest, LocksTheNameForOneAddressAndDoublesTheLock) {
  ThrottleSettings settings;
  settings.free_failures = 3;
  settings.first_lock = std::chrono::seconds(10);
  settings.max_lock = std::chrono::seconds(25);
  LoginThrottle throttle(settings);
  const auto t0 = LoginThrottle::Clock::now();
  // Two failures stay under free_failures = 3; the third, below, sets the first lock of 10
  // seconds.
  for (int i = 0; i < 2; ++i) throttle.RecordFailure("x", "10.0.0.1", t0);
  EXPECT_EQ(throttle.LockedFor("x", "10.0.0.1", t0), 0);
  throttle.RecordFailure("X", "10.0.0.1", t0);  // the same name in another case
  EXPECT_EQ(throttle.LockedFor("x", "10.0.0.1", t0), 10);
  EXPECT_EQ(throttle.LockedFor("x", "10.0.0.2", t0), 0);  // the member elsewhere is not affected
  EXPECT_EQ(throttle.LockedFor("y", "10.0.0.1", t0), 0);  // nor other names
  // A failure during a lock still counts: the fourth doubles 10 to 20, and the fifth would give 40
  // but stops at max_lock, 25.
  throttle.RecordFailure("x", "10.0.0.1", t0);
  EXPECT_EQ(throttle.LockedFor("x", "10.0.0.1", t0), 20);
  throttle.RecordFailure("x", "10.0.0.1", t0);
  EXPECT_EQ(throttle.LockedFor("x", "10.0.0.1", t0), 25);  // capped
  // The failures were all recorded at t0, so the 25 second lock is over at 26.
  EXPECT_EQ(throttle.LockedFor("x", "10.0.0.1", t0 + std::chrono::seconds(26)), 0);
  // Success wipes the count. Without it the next failure would be the sixth and lock again; with
  // it, it is the first of the free ones.
  throttle.RecordSuccess("x", "10.0.0.1");
  throttle.RecordFailure("x", "10.0.0.1", t0);
  EXPECT_EQ(throttle.LockedFor("x", "10.0.0.1", t0), 0);
}

TEST(LoginThrottleTest, ANameFailingFromManyAddressesIsSlowedNeverLocked) {
  ThrottleSettings settings;
  settings.name_free_failures = 4;
  settings.max_delay = std::chrono::milliseconds(1000);
  LoginThrottle throttle(settings);
  const auto t0 = LoginThrottle::Clock::now();
  std::vector<long> delays;
  for (int i = 0; i < 8; ++i) {
    // A new address on each turn, so the count that grows is the one kept for the name, not the
    // one for a name and address together.
    throttle.RecordFailure("victim", "10.0.1." + std::to_string(i), t0);
    delays.push_back(static_cast<long>(throttle.DelayFor("victim", t0).count()));
  }
  // The fourth failure, name_free_failures, brings the first 250 ms; then it doubles to 500 and
  // 1000 and stays at max_delay.
  EXPECT_EQ(delays, (std::vector<long>{0, 0, 0, 250, 500, 1000, 1000, 1000}));
  // An address without failures of its own is not locked, so others guessing at a name cannot shut
  // its member out, just slow the login down.
  EXPECT_EQ(throttle.LockedFor("victim", "10.0.2.1", t0), 0);
  EXPECT_EQ(throttle.DelayFor("victim", t0 + std::chrono::hours(2)).count(), 0);  // forgotten after a quiet hour
}

TEST(FailureCounterTest, KeepsAtMostItsCapacityForgettingTheOldestFirst) {
  FailureCounter counter(3, std::chrono::seconds(60));
  const auto t0 = FailureCounter::Clock::now();
  counter.Record("a", t0);
  counter.Record("b", t0 + std::chrono::seconds(1));
  counter.Record("c", t0 + std::chrono::seconds(2));
  // Recording a again raises its count to 2 and moves it behind c, which leaves b, last seen at 1
  // s, as the oldest when d needs room.
  counter.Record("a", t0 + std::chrono::seconds(3));  // a is now the most recent
  counter.Record("d", t0 + std::chrono::seconds(4));  // b goes
  EXPECT_EQ(counter.size(), 3u);
  // Five seconds is well inside the 60 second quiet period, so b reads 0 because it was pushed
  // out, not because it aged. An absent key reads as no failures.
  const auto now = t0 + std::chrono::seconds(5);
  EXPECT_EQ(counter.Get("a", now).failures, 2);
  EXPECT_EQ(counter.Get("b", now).failures, 0);
  EXPECT_EQ(counter.Get("d", now).failures, 1);
  // The youngest older entry is d from 4 s, quiet for 66 seconds by now, so a, c and d all go and
  // e stands alone.
  counter.Record("e", t0 + std::chrono::seconds(70));  // every quiet entry is dropped on the way
  EXPECT_EQ(counter.size(), 1u);
}

TEST(NameRulesTest, UserNamesAndDisplayNames) {
  // The shortest and longest names here have 3 and 24 characters; the bad list holds their
  // neighbours of 2 and 25.
  for (const char* good : {"ann", "Ann.B_2-x", "abcdefghijklmnopqrstuvwx"}) EXPECT_TRUE(ValidUsername(good)) << good;
  // "ann\n" catches a check that overlooks a line break at the end.
  for (const char* bad : {"", "ab", "abcdefghijklmnopqrstuvwxy", "a b", "ann\n", "J\xC3\xBCrgen", "bench#1", "a:b"})
    EXPECT_FALSE(ValidUsername(bad)) << bad;
  EXPECT_EQ(FoldedUsername("Ann.B_2"), "ann.b_2");

  for (const char* good : {"Asha", "J\xC3\xBCrgen M\xC3\xBCller", "\xE9\xAA\xB0 master", "O'Brien"})
    EXPECT_TRUE(ValidDisplayName(good)) << good;
  // The check has to decode code points: U+0085 is the bytes C2 85, which a test for bytes below
  // 0x20 would let through.
  const char* bad[] = {
      "",                       // empty
      "   ",                    // blank
      "line\nbreak",            // C0 control
      "del\x7F",                // DEL
      "c1\xC2\x85",             // C1 control
      "zero\xE2\x80\x8Bwidth",  // U+200B zero-width space
      "joiner\xE2\x80\x8D",     // U+200D zero-width joiner
      "\xE2\x80\xAEnimda",      // U+202E right-to-left override
      "soft\xC2\xADhyphen",     // U+00AD soft hyphen
      "bom\xEF\xBB\xBF",        // U+FEFF
      "\xE3\x85\xA4",           // U+3164 Hangul filler, looks empty
      "tag\xF3\xA0\x80\x81",    // U+E0001 language tag
      "sep\xE2\x80\xA8",        // U+2028 line separator
      "bad\xFF",                // not UTF-8
  };
  for (const char* b : bad) EXPECT_FALSE(ValidDisplayName(b)) << b;
  EXPECT_FALSE(ValidDisplayName(std::string(65, 'a')));
}

TEST(SecretsTest, HashesVerifyAndRandomValuesHaveTheirForm) {
  ASSERT_TRUE(InitSecrets());
  const auto hash = HashPassword("correct horse");
  ASSERT_TRUE(hash);
  // rfind from position 0 can match at the start alone, so this is a prefix test.
  EXPECT_EQ(hash->rfind("$argon2id$", 0), 0u);
  EXPECT_TRUE(VerifyPassword(*hash, "correct horse"));
  // The trailing space matters: a password is not trimmed before it is compared.
  EXPECT_FALSE(VerifyPassword(*hash, "correct horse "));
  const std::string token = NewSessionToken();
  EXPECT_EQ(token.size(), 64u);
  EXPECT_NE(token, NewSessionToken());
  const std::string otp = NewOtp();
  EXPECT_EQ(otp.size(), 6u);
  EXPECT_EQ(otp.find_first_not_of("0123456789"), std::string::npos);
  // The same input gives the same hash, so a stored hash can be matched again later.
  EXPECT_EQ(HashSecret("a"), HashSecret("a"));
  EXPECT_NE(HashSecret("a"), HashSecret("b"));
  EXPECT_TRUE(SecretsEqual("abc", "abc"));
  EXPECT_FALSE(SecretsEqual("abc", "abd"));
}

TEST(OutboxNotifierTest, AppendsJsonLinesToAFileOnlyTheOwnerCanRead) {
  const auto path = std::filesystem::temp_directory_path() / ("ludo-outbox-" + std::to_string(::getpid()));
  // The file exists before the notifier does, so a mode given at creation would not be enough:
  // Deliver has to tighten the file it finds.
  std::ofstream(path) << "";
  std::filesystem::permissions(path, std::filesystem::perms::all);  // wide open before the first code
  OutboxNotifier outbox(path.string());
  ASSERT_TRUE(outbox.Deliver("ann", "ann@x.org", "123456"));
  ASSERT_TRUE(outbox.Deliver("bob", "bob@x.org", "654321"));
  struct stat st {};
  ASSERT_EQ(stat(path.c_str(), &st), 0);
  // The mask drops the file type bits that st_mode also carries.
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
  // Read 90 * 60 seconds after the bonus was collected; bonusDiff counts minutes, hence 90.
  const auto json = nlohmann::json::parse(UserDetailJson(m, 1000000 + 90 * 60));
  for (const char* key : {"username", "name", "profile", "email", "deviceType", "deviceId", "lastLoginTime",
                          "signUpDateTime", "signUpDate", "amount", "totalGames", "gameWon", "activeStatus",
                          "bonusDiff", "bonusCollectTime", "otpVerified"})
    EXPECT_TRUE(json.contains(key)) << key;
  EXPECT_EQ(json["amount"], 250);
  EXPECT_EQ(json["bonusDiff"], 90);
  m.bonus_collect_time.clear();
  // 1440 minutes are a full day. With a present time of 5 seconds the figure cannot come from a
  // subtraction.
  EXPECT_EQ(nlohmann::json::parse(UserDetailJson(m, 5))["bonusDiff"], 1440);  // never collected: collectable
}

}  // namespace
}  // namespace ludo::server::ludo_ext
