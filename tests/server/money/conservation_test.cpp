// Money is conserved: random sequences of rewards, moves and escrows against a model, and eight threads at once.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "server/store/ledger_check.h"
#include "support/run_together.h"
#include "tests/server/money/problem_lines.h"
#include "tests/server/store/temporary_store.h"

namespace ludo::server::store {
namespace {

// Runs random money operations against a real SQLite store and checks that no money appears or
// vanishes. In the first test Step predicts from the Model whether the store will accept an
// operation, compares the answer and changes the model only on success; ExpectMatches then holds
// member balances and the figures of CheckLedger against it. The second test has no model: eight
// threads share one store, and atomic counters gather what they settled for the comparison after
// RunTogether returns. The random generators get fixed seeds, so a failing sequence of the first
// test can be run again.
constexpr const char* kNow = "2026-03-10 12:00:00";

// What the store should hold, kept apart from it.
struct Model {
  std::map<std::int64_t, std::int64_t> balance;
  std::map<std::int64_t, std::vector<EscrowSeat>> open;  // escrow -> seats
  // Ids of escrows already settled or refunded, kept so that Step can try to close one a second
  // time.
  std::vector<std::int64_t> closed;
  std::int64_t commission = 0;
  // Net money that came from outside matches: starting balances, rewards and deposits, less
  // withdrawals. Escrow steps leave it alone, so the balances plus OpenPool() plus commission must
  // add up to it at any step.
  std::int64_t outside = 0;

  std::int64_t OpenPool() const {
    std::int64_t pool = 0;
    for (const auto& [id, seats] : open)
      for (const EscrowSeat& s : seats) pool += s.fee;
    return pool;
  }
};

// Random members of `members`, each once.
std::vector<std::int64_t> Pick(std::vector<std::int64_t> members, std::size_t count, std::mt19937& rng) {
  // The vector is a copy, so shuffling it leaves the caller's order intact, and taking a prefix of
  // a shuffle gives distinct members. count must not exceed the size, or resize would append ids
  // of 0; the callers here take 2 or 4 of 6.
  std::shuffle(members.begin(), members.end(), rng);
  members.resize(count);
  return members;
}

class ConservationTest : public TemporaryStoreTest {
 protected:
  // The ASSERT lines return from this function alone, so a caller that must stop on a mismatch
  // wraps the call in ASSERT_NO_FATAL_FAILURE. The figures are compared only once the ledger has
  // been found consistent in itself.
  void ExpectMatches(const Model& model) {
    for (const auto& [id, balance] : model.balance) ASSERT_EQ(store_->FindMemberById(id)->amount, balance) << id;
    const LedgerCheck check = CheckLedger(path());
    ASSERT_TRUE(check.ok()) << ProblemLines(check);
    EXPECT_EQ(check.figures.outside, model.outside);
    EXPECT_EQ(check.figures.open_escrow, model.OpenPool());
    EXPECT_EQ(check.figures.commission, model.commission);
  }
};

// One random step on the store and the model alike; every refusal the model predicts must be the store's.
void Step(SqliteStore& store, Model& model, const std::vector<std::int64_t>& members, int step, std::mt19937& rng) {
  // Gives 0 to n - 1. n must be above zero because of the modulo, which is why the cases below
  // check for an empty map or list before they pick from it.
  auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
  const std::int64_t member = members[static_cast<std::size_t>(pick(static_cast<int>(members.size())))];
  char now[32], due[32];
  // Zero padding makes text order agree with step order, as "step 000009" sorts before "step
  // 000010". due lies one step back, so a reward taken in the previous step does not block this
  // one.
  std::snprintf(now, sizeof now, "step %06d", step);
  std::snprintf(due, sizeof due, "step %06d", step - 1);
  switch (pick(6)) {
    case 0: {  // a daily reward, due at every step of this clock
      ASSERT_EQ(store.CollectReward(member, 100, now, due), RewardOutcome::kCredited);
      model.balance[member] += 100;
      model.outside += 100;
      break;
    }
    case 1: {  // a deposit or a withdrawal
      const std::int32_t delta = pick(2) ? 250 : -400;
      // A balance may reach zero but not go below it: with 400 a withdrawal of 400 passes, with
      // 200 it must be refused.
      const bool allowed = model.balance[member] + delta >= 0;
      ASSERT_EQ(store.ApplyLedger(member, delta, "withdrawal_or_deposit", now), allowed);
      if (allowed) model.balance[member] += delta, model.outside += delta;
      break;
    }
    // Two of the six cases open tables, so escrows tend to pile up and the closing cases have
    // something to work on.
    case 2:
    case 3: {  // a table fills
      // The fee of 0 is an edge case on purpose: a member with an empty balance is not short of
      // it, so such a table must open.
      const std::int32_t fee = std::array{0, 100, 500, 1000}[static_cast<std::size_t>(pick(4))];
      std::vector<EscrowSeat> seats;
      std::vector<std::int64_t> short_of_funds;
      for (const std::int64_t id : Pick(members, pick(2) ? 2 : 4, rng)) {
        seats.push_back({id, fee});
        // Collected in seat order, since the comparison with the store's list below is sensitive
        // to order.
        if (model.balance[id] < fee) short_of_funds.push_back(id);
      }
      const EscrowOpening opening = store.OpenEscrow(now, seats, now);
      ASSERT_EQ(opening.short_of_funds, short_of_funds);
      ASSERT_EQ(opening.escrow_id.has_value(), short_of_funds.empty());
      // One short seat refuses the whole table, so the model takes no fee from the others either.
      if (!opening.escrow_id) break;
      for (const EscrowSeat& s : seats) model.balance[s.member_id] -= fee;
      model.open[*opening.escrow_id] = seats;
      break;
    }
    case 4: {  // a match ends: paid out, or refused for paying too much or a stranger
      if (model.open.empty()) break;
      auto it = std::next(model.open.begin(), pick(static_cast<int>(model.open.size())));
      std::int64_t pool = 0;
      for (const EscrowSeat& s : it->second) pool += s.fee;
      const std::int64_t winner =
          it->second[static_cast<std::size_t>(pick(static_cast<int>(it->second.size())))].member_id;
      // The house keeps 0, 10 or 20 percent. Fees are multiples of 100, so the division is exact:
      // a pool of 2000 gives 0, 200 or 400.
      const std::int64_t commission = pool / 10 * pick(3);
      const int fault = pick(8);  // 0: too much, 1: a payout to a member without a seat
      std::vector<EscrowPayout> payouts = {
          {winner, static_cast<std::int32_t>(fault == 0 ? pool + 1 : pool - commission)}};
      if (fault == 1) payouts.push_back({member, 0});
      // The extra payout goes to the member drawn at the top, who may well have a seat in this
      // escrow. Then the payout of 0 is legitimate and the settlement must succeed, so only a
      // member without a seat counts as a refusal.
      const bool stranger = fault == 1 && std::none_of(it->second.begin(), it->second.end(),
                                                       [&](const EscrowSeat& s) { return s.member_id == member; });
      const bool allowed = fault != 0 && !stranger;
      ASSERT_EQ(store.SettleEscrow(it->first, payouts, winner, now), allowed);
      // A refused settlement leaves the escrow open in the model, so a later step can still settle
      // or refund it.
      if (!allowed) break;
      model.balance[winner] += pool - commission;
      model.commission += commission;
      // The id has to be read before the erase, which invalidates the iterator.
      model.closed.push_back(it->first);
      model.open.erase(it);
      break;
    }
    case 5: {  // a match given up, or an ended one settled or refunded again
      if (!model.closed.empty() && pick(3) == 0) {
        const std::int64_t closed = model.closed[static_cast<std::size_t>(pick(static_cast<int>(model.closed.size())))];
        // A closed escrow must refuse both ways of closing, whichever of the two closed it first.
        ASSERT_FALSE(store.RefundEscrow(closed, now));
        ASSERT_FALSE(store.SettleEscrow(closed, {}, 0, now));
        break;
      }
      if (model.open.empty()) break;
      auto it = std::next(model.open.begin(), pick(static_cast<int>(model.open.size())));
      ASSERT_TRUE(store.RefundEscrow(it->first, now));
      for (const EscrowSeat& s : it->second) model.balance[s.member_id] += s.fee;
      model.closed.push_back(it->first);
      model.open.erase(it);
      break;
    }
  }
}

TEST_F(ConservationTest, RandomSequencesOfRewardsMovesAndEscrowsKeepTheLedgerWhole) {
  for (const unsigned seed : {1u, 2u, 3u, 4u, 5u}) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    // The fixture has already set up a store before the body runs, so it is torn down first; each
    // seed then starts on a fresh one, and the framework's own TearDown pairs with the last SetUp.
    TearDown();
    SetUp();
    std::mt19937 rng(seed);
    Model model;
    std::vector<std::int64_t> members;
    for (int i = 0; i < 6; ++i) {
      const std::int32_t start = 200 * i;  // some start with nothing, so fees are refused
      members.push_back(Seed("m" + std::to_string(i), start));
      model.balance[members.back()] = start;
      model.outside += start;
    }
    for (int step = 1; step <= 300; ++step) {
      // An ASSERT inside Step ends only Step. This wrapper ends the test too, so the model is not
      // carried on after it has parted from the store.
      ASSERT_NO_FATAL_FAILURE(Step(*store_, model, members, step, rng)) << "step " << step;
      if (step % 25 == 0) {
        ASSERT_NO_FATAL_FAILURE(ExpectMatches(model)) << "step " << step;
      }
      if (step % 97 == 0) store_ = std::make_unique<SqliteStore>(path());  // a restart keeps everything
    }
    // The server stops here; the next start refunds what was open.
    store_ = std::make_unique<SqliteStore>(path());
    // The count returned must equal the escrows the model still holds open, so the model is
    // refunded and cleared only afterwards.
    EXPECT_EQ(store_->RefundOpenEscrows(kNow), static_cast<int>(model.open.size()));
    for (const auto& [id, seats] : model.open)
      for (const EscrowSeat& s : seats) model.balance[s.member_id] += s.fee;
    model.open.clear();
    ExpectMatches(model);
    // Guards the test itself: a run that closed hardly any escrows would prove little.
    EXPECT_GT(model.closed.size(), 20u);
  }
}

TEST_F(ConservationTest, EightThreadsOpeningAndSettlingEscrowsOnSharedMembersConserveMoney) {
  constexpr int kThreads = 8, kRounds = 60, kMembers = 6;
  constexpr std::int32_t kStart = 10000;
  std::vector<std::int64_t> members;
  for (int i = 0; i < kMembers; ++i) members.push_back(Seed("shared" + std::to_string(i), kStart));
  std::atomic<std::int64_t> commission{0}, settled_seats{0};
  std::atomic<int> settled{0}, refunded{0}, short_of_funds{0};
  ::ludo::testing::RunTogether(kThreads, [&](int thread) {
    std::mt19937 rng(static_cast<unsigned>(thread) + 100);
    // No other thread knows these ids, so every settlement and refund below must succeed;
    // contention is over the shared member balances.
    std::vector<std::pair<std::int64_t, std::vector<EscrowSeat>>> mine;  // this thread's open escrows
    for (int round = 0; round < kRounds; ++round) {
      const std::int32_t fee = 100 * static_cast<std::int32_t>(1 + rng() % 10);
      std::vector<EscrowSeat> seats;
      for (const std::int64_t id : Pick(members, rng() % 2 ? 2 : 4, rng)) seats.push_back({id, fee});
      const EscrowOpening opening = store_->OpenEscrow("thread " + std::to_string(thread), seats, kNow);
      if (opening.escrow_id) mine.emplace_back(*opening.escrow_id, seats);
      else ++short_of_funds;
      // Keep up to three open at once, ending one at random.
      if (mine.size() < 3 && round + 1 < kRounds) continue;
      const auto end = mine.begin() + static_cast<long>(rng() % mine.size());
      // All seats of a table pay the same fee, so the first one stands for the rest: four seats at
      // 1000 make 4000, of which 400 is commission and 3600 the prize.
      const std::int64_t pool = static_cast<std::int64_t>(end->second.size()) * end->second.front().fee;
      if (rng() % 3) {
        const EscrowSeat& winner = end->second[rng() % end->second.size()];
        EXPECT_TRUE(store_->SettleEscrow(end->first, {{winner.member_id, static_cast<std::int32_t>(pool - pool / 10)}},
                                         winner.member_id, kNow));
        commission += pool / 10;
        settled_seats += static_cast<std::int64_t>(end->second.size());
        ++settled;
      } else {
        EXPECT_TRUE(store_->RefundEscrow(end->first, kNow));
        ++refunded;
      }
      mine.erase(end);
    }
    // Leaves nothing open, which the open_escrow figure of 0 below depends on. These refunds are
    // not added to the refunded counter.
    for (const auto& [id, seats] : mine) EXPECT_TRUE(store_->RefundEscrow(id, kNow)) << id;
  });
  const LedgerCheck check = CheckLedger(path());
  EXPECT_TRUE(check.ok()) << ProblemLines(check);
  EXPECT_EQ(check.figures.outside, kMembers * kStart);
  EXPECT_EQ(check.figures.open_escrow, 0);
  EXPECT_EQ(check.figures.commission, commission.load());
  // Fees only move between members and escrows, so once none is open the members lack exactly the
  // commission out of the 60000 they started with.
  EXPECT_EQ(check.figures.balances, kMembers * kStart - commission.load());
  // A settlement counts a game for each seat and a win for one member, while a refund counts
  // neither.
  EXPECT_EQ(Count("SELECT sum(total_games) FROM members"), settled_seats.load());
  EXPECT_EQ(Count("SELECT sum(game_won) FROM members"), settled.load());
  EXPECT_GT(settled.load(), 0);
  EXPECT_GT(refunded.load(), 0);
  std::printf("settled %d, refunded %d, refused for short funds %d\n", settled.load(), refunded.load(),
              short_of_funds.load());
}

}  // namespace
}  // namespace ludo::server::store
