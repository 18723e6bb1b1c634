// Reading tournament definitions: sound ones, and each kind of unsound one refused with its reason.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <stdexcept>

#include "server/ludo/match/tournament_plan.h"

namespace ludo::server::match {
namespace {

using Clock = TournamentPlan::Clock;

// Starts from one sound definition and hands the reader altered copies as JSON text, expecting a
// plan or a std::runtime_error. The sound one takes 4 fees of 100, 400 in all, and pays out 350,
// so a test can push it over a limit by changing one field. The built-in demo schedule is held to
// the same rules on prizes and whole tables.
nlohmann::json Sound() {
  return {{"key", "Cup"}, {"start", 30}, {"entryFee", 100}, {"totalPlayer", 2},
          {"players", 4}, {"totalWinner", 2}, {"winAmount", {250, 100}}};
}

TEST(TournamentPlanTest, ReadsStartsInSecondsOrAsUtcTimes) {
  const Clock::time_point start{};
  auto later = Sound();
  later["key"] = "Later";
  later["start"] = "2099-01-01T00:00:00Z";
  const auto plans = ReadTournamentPlans(nlohmann::json::array({Sound(), later}).dump(), start);
  ASSERT_EQ(plans.size(), 2u);
  EXPECT_EQ(plans[0].starts, start + std::chrono::seconds(30));
  EXPECT_EQ(plans[0].prizes, (std::vector<std::int32_t>{250, 100}));
  EXPECT_EQ(plans[0].PrizeTotal(), 350);
  // A start given as text is an absolute time and is not added to the start passed in.
  EXPECT_GT(plans[1].starts, Clock::now() + std::chrono::hours(24 * 365 * 50));
}

TEST(TournamentPlanTest, RefusesWhatCannotBePlayedOrPaid) {
  struct Case {
    const char* why;
    const char* field;
    nlohmann::json value;
  };
  // The first prizes come to 401 against 400 taken in, one too many. The negative prize keeps its
  // sum at 9, so the total cannot be what refuses it. The local time lacks the Z that marks UTC.
  const Case cases[] = {
      {"prizes above fee x players", "winAmount", {300, 101}},
      {"a table of three", "totalPlayer", 3},
      {"no whole tables", "players", 5},
      {"fewer players than a table", "players", 1},
      {"winners not matching the prizes", "totalWinner", 3},
      {"a negative prize", "winAmount", {-1, 10}},
      {"a negative fee", "entryFee", -5},
      {"a key of odd characters", "key", "Cup<script>"},
      {"an empty key", "key", ""},
      {"a local time", "start", "2026-12-25T18:30:00"},
      {"a start that is no number", "start", true},
  };
  for (const Case& c : cases) {
    // A fresh copy for each case, so the changed field alone can cause the refusal.
    auto plan = Sound();
    plan[c.field] = c.value;
    EXPECT_THROW(ReadTournamentPlans(nlohmann::json::array({plan}).dump(), Clock::now()), std::runtime_error) << c.why;
  }
  auto twin = Sound();
  // Either key is sound by itself; the pair is refused.
  twin["key"] = "CUP";
  EXPECT_THROW(ReadTournamentPlans(nlohmann::json::array({Sound(), twin}).dump(), Clock::now()), std::runtime_error)
      << "keys differing only in case";
  EXPECT_THROW(ReadTournamentPlans("{}", Clock::now()), std::runtime_error);
  // The JSON library's own exceptions do not derive from std::runtime_error, so the reader must
  // turn a parse failure into one.
  EXPECT_THROW(ReadTournamentPlans("[", Clock::now()), std::runtime_error);
}

TEST(TournamentPlanTest, TheDemoScheduleOffersTwoSoundTournamentsEverySlot) {
  const Clock::time_point start{};
  const auto plans = DemoTournaments(start, 3);
  ASSERT_EQ(plans.size(), 2u);
  for (const TournamentPlan& plan : plans) {
    EXPECT_EQ(plan.starts, start + 3 * kDemoSlot);
    // Widened before multiplying, so the product cannot overflow 32 bits.
    EXPECT_LE(plan.PrizeTotal(), static_cast<std::int64_t>(plan.entry_fee) * plan.players);
    EXPECT_EQ(plan.players % plan.seats, 0);
  }
  // Keys change with the slot, which keeps one slot's tournament apart from the next one's.
  EXPECT_NE(plans[0].key, DemoTournaments(start, 4)[0].key);
}

}  // namespace
}  // namespace ludo::server::match
