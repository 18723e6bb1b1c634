// The login throttle, the one-time passwords and the outbox called from several threads at once: every
// failure counted, each limit holding exactly; and a wrong code counted once when a busy store runs it again.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <set>
#include <system_error>

#include "server/ludo/login_throttle.h"
#include "server/ludo/one_time_passwords.h"
#include "server/ludo/secrets.h"
#include "support/run_together.h"
#include "tests/server/store/temporary_store.h"

namespace ludo::server::ludo_ext {
namespace {

using ::ludo::testing::RunTogether;

// The expected totals below are worked out from this number: with 4 tries per thread there are 8 *
// 4 = 32 calls.
constexpr int kThreads = 8;
// Answers are tallied by their message, so these two texts must match what Verify returns
// character for character.
constexpr const char* kExpired = "The one-time password has expired or was never sent. Log in again to get a new one.";
constexpr const char* kNoTries = "Invalid OTP. No tries left: log in again to get a new one.";

// Keeps the codes it is given, from any thread.
class CodeCatcher final : public OtpNotifier {
 public:
  // Reports success for every code, so a Send that fails in these tests was not refused by the
  // notifier.
  bool Deliver(const std::string&, const std::string&, const std::string& code) override {
    const std::lock_guard guard(mutex_);
    codes_.push_back(code);
    return true;
  }
  // Returns a copy made under the lock, so the caller can read it while other threads go on
  // delivering.
  std::vector<std::string> codes() {
    const std::lock_guard guard(mutex_);
    return codes_;
  }

 private:
  std::mutex mutex_;
  std::vector<std::string> codes_;
};

// Otps() dereferences store_, so it can be called only after SetUp. The object it returns is a
// local of the test body and is gone before TearDown closes the store.
class OneTimePasswordsThreadsTest : public store::TemporaryStoreTest {
 protected:
  void SetUp() override {
    ASSERT_TRUE(InitSecrets());
    TemporaryStoreTest::SetUp();
  }
  std::unique_ptr<OneTimePasswords> Otps(const OtpSettings& settings) {
    return std::make_unique<OneTimePasswords>(*store_, catcher_, std::string(32, 'k'), settings);
  }
  // The method's name hides the type of the same name, hence the store:: qualifier inside. The
  // name must not be taken yet, because the new id is read without a check.
  store::MemberRecord NewMember(const std::string& name, const std::string& email = "") {
    const auto id = store_->CreateMember(
        store::NewMember{name, name, email.empty() ? name + "@example.org" : email, "hash", "", "", 0}, "t", 1);
    return *store_->FindMemberById(id.value());
  }
  // A new member with a code sent; *code receives it.
  store::MemberRecord MemberWithCode(OneTimePasswords& otps, const std::string& name, std::string* code = nullptr) {
    const auto member = NewMember(name);
    EXPECT_TRUE(otps.Send(member, {"10.0.0.1", 1}));
    // The last code caught belongs to this member only while no other thread is sending, so
    // members are prepared before the threads start.
    if (code) *code = catcher_.codes().back();
    return member;
  }
  // A code that is not the one last sent.
  std::string WrongCode() {
    // Moves the first digit up by one and wraps at the end: 7 becomes 8, 9 becomes 0. The result
    // keeps its length and its digits but always differs from the code last sent.
    std::string code = catcher_.codes().back();
    code[0] = static_cast<char>('0' + (code[0] - '0' + 1) % 10);
    return code;
  }
  // Each thread tries the code `tries` times from address(thread); the answers, counted by message.
  std::map<std::string, int> TryAtOnce(OneTimePasswords& otps, const store::MemberRecord& member,
                                       const std::string& code, int tries,
                                       const std::function<std::string(int)>& address) {
    std::mutex mutex;
    std::map<std::string, int> answers;
    RunTogether(kThreads, [&](int thread) {
      for (int i = 0; i < tries; ++i) {
        const auto outcome = otps.Verify(member, code, address(thread));
        // Taken after Verify has returned, so the lock guards the tally alone and the calls to
        // Verify can really overlap.
        const std::lock_guard guard(mutex);
        ++answers[outcome.verified ? "verified" : outcome.message];
      }
    });
    return answers;
  }

  CodeCatcher catcher_;
};

TEST_F(OneTimePasswordsThreadsTest, WrongCodesFromOneAddressAreComparedExactlyItsTriesTimes) {
  OtpSettings settings;
  // Below the 32 calls made from the single address, so the limit is reached during the run. The
  // member's own limit stays at its default and must be above 5, or the stored code would be gone
  // before the last check reads it.
  settings.tries_per_address = 5;
  auto otps = Otps(settings);
  const auto ann = MemberWithCode(*otps, "ann");
  // Four wrong codes are answered with 4, 3, 2 and 1 tries left. The fifth spends the last try and
  // gets the same text as the 27 calls after it, which makes 32 - 4 = 28.
  const auto answers = TryAtOnce(*otps, ann, WrongCode(), 4, [](int) { return "10.0.0.1"; });
  EXPECT_EQ(answers, (std::map<std::string, int>{{"Invalid OTP. 4 tries left.", 1},
                                                 {"Invalid OTP. 3 tries left.", 1},
                                                 {"Invalid OTP. 2 tries left.", 1},
                                                 {"Invalid OTP. 1 try left.", 1},
                                                 {kNoTries, kThreads * 4 - 4}}));
  EXPECT_EQ(store_->GetOtp(ann.id)->tries_left, settings.tries_per_member - 5);  // only compared codes count
}

TEST_F(OneTimePasswordsThreadsTest, WrongCodesFromManyAddressesSpendTheMembersTriesExactlyOnce) {
  OtpSettings settings;
  // The 32 calls have to exceed this limit. The 20th wrong code uses up the member's tries and the
  // other 12 find no code.
  settings.tries_per_member = 20;
  auto otps = Otps(settings);
  std::string right;
  const auto bea = MemberWithCode(*otps, "bea", &right);
  // One address per thread, 4 tries each, so the tries add up on the member and not on one
  // address.
  auto answers = TryAtOnce(*otps, bea, WrongCode(), 4, [](int thread) { return "10.0.1." + std::to_string(thread); });
  EXPECT_EQ(answers[kExpired], kThreads * 4 - 20);  // tried after the 20th wrong code deleted it
  EXPECT_EQ(answers[kNoTries], 1);                  // the 20th
  EXPECT_FALSE(store_->GetOtp(bea.id));
  // Even the right code from an address not used before is refused, which shows that the code
  // itself is gone and not merely that the earlier addresses are blocked.
  EXPECT_FALSE(otps->Verify(bea, right, "10.0.2.1").verified);
}

TEST_F(OneTimePasswordsThreadsTest, MailsToOneAddressAtItsLimitAreSentExactlyThatOften) {
  OtpSettings settings;
  settings.mails_per_email = 5;
  auto otps = Otps(settings);
  std::vector<store::MemberRecord> members;
  // Eight members with different names share one mail address. They are created before the threads
  // start, so that the threads compete over sending alone.
  for (int i = 0; i < kThreads; ++i) members.push_back(NewMember(std::to_string(i) + "-mailed", "shared@example.org"));
  std::atomic<int> sent{0};
  RunTogether(kThreads, [&](int thread) {
    // Each thread has its own member, address and connection number, which leaves the mail address
    // as the limit they share.
    const Origin origin{"10.0.3." + std::to_string(thread), static_cast<std::uint64_t>(thread) + 1};
    // Each thread asks for as many mails as one connection may send. Even one per connection would
    // make 8 requests against a limit of 5. A successful Send adds 1 to the counter.
    for (int i = 0; i < settings.mails_per_connection; ++i) sent += otps->Send(members[thread], origin);
  });
  EXPECT_EQ(sent, 5);
  // The notifier saw as many codes as there were successful sends, so a refused send delivered
  // nothing.
  EXPECT_EQ(catcher_.codes().size(), 5u);
}

// A store locked by another writer fails the wrong code's write; the request runs again later and must
// not have counted the code already.
TEST_F(OneTimePasswordsThreadsTest, AWrongCodeMetByABusyStoreIsCountedOnceWhenItRunsAgain) {
  OtpSettings settings;
  // With two tries the final message tells the cases apart: one count leaves 1 try, while a double
  // count would leave none.
  settings.tries_per_address = 2;
  auto otps = Otps(settings);
  const auto cid = MemberWithCode(*otps, "cid");
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(path().c_str(), &other), SQLITE_OK);
  // BEGIN IMMEDIATE takes SQLite's write lock at once, without waiting for a first write. The
  // member and the code were stored before this, since those writes would fail too.
  ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
  // A try block instead of EXPECT_THROW, because the error's code matters: it must be the one that
  // tells the caller to run the request again.
  try {
    otps->Verify(cid, WrongCode(), "10.0.0.1");
    ADD_FAILURE() << "the wrong code was counted past a held lock";
  } catch (const std::system_error& e) {
    EXPECT_EQ(e.code(), std::errc::resource_unavailable_try_again);
  }
  // Nothing was written on this connection; the COMMIT just releases the lock so that the second
  // Verify can store its count.
  sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
  sqlite3_close(other);
  EXPECT_EQ(otps->Verify(cid, WrongCode(), "10.0.0.1").message, "Invalid OTP. 1 try left.");
  EXPECT_EQ(store_->GetOtp(cid.id)->tries_left, settings.tries_per_member - 1);
}

TEST(LoginThrottleThreadsTest, CountsEveryFailureOfManyThreadsWhileOthersReadAndSucceed) {
  constexpr int kFailuresEach = 50, kTotal = kThreads * kFailuresEach;
  ThrottleSettings settings;
  // 8 threads * 50 failures = 400, so a single lost failure would leave the victim unlocked at the
  // end.
  settings.free_failures = kTotal;  // the lock starts at exactly the total
  settings.first_lock = std::chrono::seconds(10);
  settings.max_lock = std::chrono::hours(1);
  settings.name_free_failures = kTotal;
  LoginThrottle throttle(settings);
  // One fixed moment is passed to every call, so no part of a lock runs out during the test and
  // the final 10 seconds can be compared exactly.
  const auto t0 = LoginThrottle::Clock::now();
  RunTogether(kThreads, [&](int thread) {
    const std::string other = "other" + std::to_string(thread);
    for (int i = 0; i < kFailuresEach; ++i) {
      throttle.RecordFailure("victim", "10.0.0.1", t0);
      throttle.RecordFailure(other, "10.0.0.2", t0);
      EXPECT_LE(throttle.LockedFor("victim", "10.0.0.1", t0), 10);  // locked only by the very last failure
      // The victim's failures alone account for 2 entries, as the final count shows, and no
      // success is recorded for that name.
      EXPECT_GE(throttle.entries(), 2u);
      // Runs at i = 9, 19, 29, 39 and 49. The last of these is the loop's final step, so no
      // failure of the other names is left over.
      if (i % 10 == 9) throttle.RecordSuccess(other, "10.0.0.2");
    }
  });
  EXPECT_EQ(throttle.LockedFor("victim", "10.0.0.1", t0), 10);
  EXPECT_EQ(throttle.DelayFor("victim", t0).count(), 250);
  EXPECT_EQ(throttle.entries(), 2u);  // the others succeeded last
}

TEST(OutboxNotifierThreadsTest, CodesDeliveredAtOnceAreWholeLinesEachOnce) {
  // mkdtemp writes the chosen name over the X characters, so this must be a writable array and not
  // a pointer to a literal.
  char tmpl[] = "/tmp/ludo-outbox-threads-XXXXXX";
  ASSERT_NE(mkdtemp(tmpl), nullptr);
  const std::string path = std::string(tmpl) + "/outbox.jsonl";
  OutboxNotifier outbox(path);
  constexpr int kEach = 50;
  RunTogether(kThreads, [&](int thread) {
    for (int i = 0; i < kEach; ++i) {
      // Gives each delivery its own number from 0 to 399: thread 2 at i = 7 delivers 2 * 50 + 7 =
      // 107.
      const std::string n = std::to_string(thread * kEach + i);
      EXPECT_TRUE(outbox.Deliver("member" + n, "member" + n + "@example.org", n));
    }
  });
  std::ifstream in(path);
  std::set<std::string> codes;
  for (std::string line; std::getline(in, line);) {
    // With exceptions turned off, a broken line parses to a discarded value that is not an object,
    // so the check below fails and prints the line.
    const auto json = nlohmann::json::parse(line, nullptr, false);
    ASSERT_TRUE(json.is_object()) << line;
    // Name and code were built from the same number, so a line mixed from two deliveries would not
    // match.
    EXPECT_EQ(json["username"], "member" + json["otp"].get<std::string>());
    codes.insert(json["otp"].get<std::string>());
  }
  // A lost line would leave fewer than 400 different codes.
  EXPECT_EQ(codes.size(), static_cast<std::size_t>(kThreads * kEach));
  std::filesystem::remove_all(tmpl);
}

}  // namespace
}  // namespace ludo::server::ludo_ext
