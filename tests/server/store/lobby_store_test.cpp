// The store's lobby operations on a real SQLite file: the daily reward's single credit, the ranking, support
// queries and seeded members.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <atomic>
#include <climits>
#include <filesystem>
#include <system_error>
#include <thread>

#include "tests/server/store/temporary_store.h"

namespace ludo::server::store {
namespace {

using LobbyStoreTest = TemporaryStoreTest;

// The due time of a collection at `at`: 1440 minutes earlier.
std::string DayBefore(const char* at) {
  // strptime sets just the fields named in its format, so the rest must start at zero.
  std::tm tm{};
  strptime(at, "%Y-%m-%d %H:%M:%S", &tm);
  // timegm reads the fields as UTC, so no change to summer time can shift the result. 86400
  // seconds are the 1440 minutes: 2026-03-10 12:00:00 gives 2026-03-09 12:00:00.
  const std::time_t due = timegm(&tm) - 86400;
  char text[32];
  // tm is reused as the output of gmtime_r. The text takes 19 characters and a terminator, which
  // fits the buffer.
  std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", gmtime_r(&due, &tm));
  return text;
}

// One second attempt at the reward: when it is made and the outcome expected of it.
struct RewardCase {
  const char* name;
  const char* second_at;  // the first collection is at 2026-03-10 12:00:00
  RewardOutcome second;
};

TEST_F(LobbyStoreTest, DailyRewardIsCreditedOnlyOnceIn1440Minutes) {
  // The boundary is inclusive. At 11:59:59 the due time is one second before the first collection
  // and the reward is refused; at 12:00:00 the two are equal and it is credited.
  const RewardCase cases[] = {
      {"OneMinuteLater", "2026-03-10 12:01:00", RewardOutcome::kTooEarly},
      {"1439MinutesLater", "2026-03-11 11:59:00", RewardOutcome::kTooEarly},
      {"OneSecondShort", "2026-03-11 11:59:59", RewardOutcome::kTooEarly},
      {"Exactly1440MinutesLater", "2026-03-11 12:00:00", RewardOutcome::kCredited},
      {"DaysLater", "2026-03-15 08:30:00", RewardOutcome::kCredited},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case has its own member starting at 40, so the balance ends at 140 after one reward or
    // 240 after two, and the ledger rows of different cases stay apart.
    const std::int64_t id = Seed(c.name, 40);
    ASSERT_EQ(store_->CollectReward(id, 100, "2026-03-10 12:00:00", DayBefore("2026-03-10 12:00:00")),
              RewardOutcome::kCredited);
    EXPECT_EQ(store_->CollectReward(id, 100, c.second_at, DayBefore(c.second_at)), c.second);

    const bool twice = c.second == RewardOutcome::kCredited;
    const auto member = store_->FindMemberById(id);
    EXPECT_EQ(member->amount, twice ? 240 : 140);
    // A refused attempt keeps the old collection time, so trying too early does not push the next
    // reward further away.
    EXPECT_EQ(member->bonus_collect_time, twice ? c.second_at : "2026-03-10 12:00:00");
    const std::string of = " FROM ledger WHERE member_id = " + std::to_string(id);
    EXPECT_EQ(Count("SELECT count(*)" + of + " AND reason = 'daily_reward' AND delta = 100"), twice ? 2 : 1);
    EXPECT_EQ(Count("SELECT sum(delta)" + of), member->amount);  // the ledger explains the balance
    // Every change here is a credit, so the highest balance in the ledger is also the latest one.
    EXPECT_EQ(Count("SELECT max(balance_after)" + of), member->amount);
  }
}

TEST_F(LobbyStoreTest, RefusedRewardsChangeNothing) {
  // A reward of 100 would pass the 32-bit maximum by 50. It is refused as a whole, not cut down to
  // the 50 that would still fit.
  const std::int64_t rich = Seed("rich", INT32_MAX - 50);
  EXPECT_EQ(store_->CollectReward(rich, 100, "2026-03-10 12:00:00", "2026-03-09 12:00:00"),
            RewardOutcome::kBalanceFull);
  EXPECT_EQ(store_->FindMemberById(rich)->amount, INT32_MAX - 50);
  EXPECT_EQ(store_->FindMemberById(rich)->bonus_collect_time, "");
  EXPECT_EQ(Count("SELECT count(*) FROM ledger WHERE reason = 'daily_reward'"), 0);
  // There is one member in this store, so an id 1000 higher belongs to nobody.
  EXPECT_EQ(store_->CollectReward(rich + 1000, 100, "2026-03-10 12:00:00", "2026-03-09 12:00:00"),
            RewardOutcome::kNoMember);
}

// Two connections (as two server threads or processes would hold) race for the same member's reward.
TEST_F(LobbyStoreTest, RacingCollectionsOnTwoConnectionsCreditOnce) {
  // Has its own connection to the fixture's file, so the two collectors meet at SQLite's file lock
  // and not inside one store object.
  SqliteStore other(path());
  for (int round = 0; round < 25; ++round) {
    // A new member for each round, because one already credited would be refused by both threads
    // in the next.
    const std::int64_t id = Seed("racer" + std::to_string(round), 0);
    std::atomic<int> ready{0};
    RewardOutcome a{}, b{};
    auto collect = [&](SqliteStore& store, RewardOutcome& out) {
      // Each thread announces itself and then spins until the other has done so too, which makes
      // the two calls start as close together as possible.
      ++ready;
      while (ready < 2) std::this_thread::yield();
      // A store never waits for the other connection's lock; like the server, the caller tries again.
      for (;;) {
        try {
          out = store.CollectReward(id, 100, "2026-03-10 12:00:00", "2026-03-09 12:00:00");
          return;
        } catch (const std::system_error& e) {
          // Just the busy error leads to another attempt. Any other exception leaves the thread
          // function, which ends the whole test process through std::terminate.
          if (e.code() != std::errc::resource_unavailable_try_again) throw;
        }
      }
    };
    std::thread first(collect, std::ref(*store_), std::ref(a));
    std::thread second(collect, std::ref(other), std::ref(b));
    // Both joins must come before a and b are read, since the threads write them without a lock.
    first.join();
    second.join();
    // Adds two truth values, so 1 means that exactly one of the calls was credited.
    EXPECT_EQ((a == RewardOutcome::kCredited) + (b == RewardOutcome::kCredited), 1) << "round " << round;
    EXPECT_EQ(store_->FindMemberById(id)->amount, 100);
    EXPECT_EQ(Count("SELECT count(*) FROM ledger WHERE reason = 'daily_reward' AND member_id = " + std::to_string(id)),
              1);
  }
}

TEST_F(LobbyStoreTest, RankingIsBestFirstLimitedAndHoldsOnlyVerifiedActiveMembers) {
  // Three members tie at 500. More games won ranks first (9 before 3), and between equal wins the
  // one created earlier does.
  Seed("low", 10);
  Seed("tie_older", 500, 3);
  Seed("tie_more_won", 500, 9);
  Seed("tie_newer", 500, 3);
  Seed("top", 9000);
  const std::int64_t suspended = Seed("suspended", 99999);
  // Changed directly through the second connection. With 99999 this member would lead the list if
  // the active status were ignored.
  Statement(db_.get(), ("UPDATE members SET active_status = 0 WHERE id = " + std::to_string(suspended)).c_str()).Step();
  // Created without Seed, so the member stays unverified; 88888 would otherwise put it above top.
  store_->CreateMember(NewMember{"unverified", "unverified", "u@example.org", "hash", "", "", 88888},
                       "2026-01-01 00:00:00", 20260101);

  const auto rows = store_->TopByBalance(50);
  std::vector<std::string> names;
  for (const auto& r : rows) names.push_back(r.username);
  EXPECT_EQ(names, (std::vector<std::string>{"top", "tie_more_won", "tie_older", "tie_newer", "low"}));

  // Adds balances from 20 to 79. With the five from before, 65 members qualify and the limit of 50
  // has something to cut.
  for (int i = 0; i < 60; ++i) Seed("many" + std::to_string(i), 20 + i);
  const auto limited = store_->TopByBalance(50);
  ASSERT_EQ(limited.size(), 50u);
  EXPECT_EQ(limited.front().username, "top");
  for (std::size_t i = 1; i < limited.size(); ++i) EXPECT_GE(limited[i - 1].amount, limited[i].amount);
}

TEST_F(LobbyStoreTest, SupportQueriesAreStoredWithMemberAndTimeAndLimitedPerMemberAndWindow) {
  const std::int64_t id = Seed("asker", 0);
  const std::int64_t other = Seed("other", 0);
  // Allows 2 queries per member in a window that starts 1440 minutes before the query.
  auto add = [&](std::int64_t member, const char* query, const char* at) {
    return store_->AddSupportQuery(member, query, at, DayBefore(at), 2);
  };
  EXPECT_TRUE(add(id, "first: the dice \xE2\x80\x94 stuck", "2026-03-10 12:00:00"));
  EXPECT_TRUE(add(id, "second", "2026-03-11 09:00:00"));
  // The window starts at exactly 12:00:00 on the 10th and includes that moment, so first and
  // second fill the limit. One second later first drops out, and the refused third does not count,
  // which leaves room for fourth.
  EXPECT_FALSE(add(id, "third", "2026-03-11 12:00:00"));  // the first is still inside the day
  EXPECT_TRUE(add(other, "not mine", "2026-03-11 12:00:00"));
  EXPECT_TRUE(add(id, "fourth", "2026-03-11 12:00:01"));  // the first has left it
  Statement s(db_.get(), "SELECT member_id, query, created_at FROM support_queries ORDER BY id LIMIT 1");
  ASSERT_TRUE(s.Step());
  EXPECT_EQ(s.Int(0), id);
  // The bytes outside ASCII must come back unchanged.
  EXPECT_EQ(s.Text(1), "first: the dice \xE2\x80\x94 stuck");
  EXPECT_EQ(s.Text(2), "2026-03-10 12:00:00");
  EXPECT_EQ(Count("SELECT count(*) FROM support_queries WHERE member_id = " + std::to_string(id)), 3);
  EXPECT_EQ(Count("SELECT count(*) FROM support_queries WHERE query = 'third'"), 0);
}

TEST_F(LobbyStoreTest, SeedingAgainCreatesNothingAndCreditsNothing) {
  // Four games won also means eight played, because Seed stores twice the wins as the total.
  const std::int64_t id = Seed("seeded", 700, 4);
  SeededMember again;
  // Repeats the username but changes the name, mail address, hash and balance, so anything
  // overwritten would show in the checks below.
  again.member = NewMember{"seeded", "Other", "x@example.org", "hash2", "", "", 5000};
  EXPECT_FALSE(store_->CreateSeededMember(again, "2026-02-01 00:00:00", 20260201, "test_seed"));
  const auto m = store_->FindMemberById(id);
  EXPECT_TRUE(m->otp_verified);
  EXPECT_EQ(m->amount, 700);
  EXPECT_EQ(m->name, "seeded");
  EXPECT_EQ(m->total_games, 8);
  EXPECT_EQ(m->game_won, 4);
  EXPECT_EQ(Count("SELECT count(*) FROM members"), 1);
  EXPECT_EQ(Count("SELECT count(*) FROM ledger WHERE reason = 'test_seed'"), 1);
}

}  // namespace
}  // namespace ludo::server::store
