// Private-table codes: what a typed code becomes, the alphabet drawn from, and the wrong-code windows.
#include <gtest/gtest.h>

#include <set>

#include "server/ludo/match/code_throttle.h"
#include "server/ludo/match/private_code.h"
#include "server/ludo/match/tournament_points.h"

namespace ludo::server::match {
namespace {

// Checks private-table codes from typing to guessing: how typed text is normalised, which
// characters a new code may hold, and how wrong codes shut a member out for a while. The throttle
// is told the time, so a minute passes by adding to t0. The last test stands apart and works out
// tournament points from token positions and rank.
TEST(TypedCodeTest, DropsSpacesAroundAndUpperCasesLetters) {
  struct Case {
    const char* typed;
    const char* code;
  };
  // A space inside is kept, so "a b" does not turn into the code "AB", and the bytes of non-ASCII
  // letters pass through unchanged.
  for (const Case& c : {Case{"ab3cd4", "AB3CD4"}, Case{"  AB3CD4\t\n", "AB3CD4"}, Case{"a b", "A B"}, Case{"   ", ""},
                        Case{"\xC3\xA9t\xC3\xA9", "\xC3\xA9T\xC3\xA9"}})
    EXPECT_EQ(TypedCode(c.typed), c.code) << c.typed;
}

TEST(NewPrivateCodeTest, UsesOnlyTheAlphabetAndEveryLetterOfIt) {
  std::set<char> seen;
  for (int i = 0; i < 2000; ++i) {
    const std::string code = NewPrivateCode();
    ASSERT_EQ(code.size(), kPrivateCodeLength);
    for (char c : code) {
      ASSERT_NE(kPrivateCodeAlphabet.find(c), std::string_view::npos) << code;
      seen.insert(c);
    }
  }
  EXPECT_EQ(seen.size(), kPrivateCodeAlphabet.size()) << "12000 draws reach every character";
  // Both sides of a look-alike pair are missing, such as 0 and O or 5 and S, so misreading one for
  // the other cannot give another valid code.
  for (char look_alike : std::string_view("0O1IL5S2Z8BUV")) EXPECT_FALSE(seen.contains(look_alike)) << look_alike;
}

TEST(CodeThrottleTest, RefusesAfterTheLimitUntilTheMinuteHasPassedForThatMemberOnly) {
  using Clock = CodeThrottle::Clock;
  CodeThrottle throttle(3);
  const Clock::time_point t0{};
  for (int i = 0; i < 3; ++i) {
    ASSERT_TRUE(throttle.Allows(1, t0 + std::chrono::seconds(i)));
    throttle.CountWrong(1, t0 + std::chrono::seconds(i));
  }
  // The wrong code at 0 s opened the window, so 59 s is still inside it.
  EXPECT_FALSE(throttle.Allows(1, t0 + std::chrono::seconds(59)));
  EXPECT_TRUE(throttle.Allows(2, t0 + std::chrono::seconds(59)));
  EXPECT_TRUE(throttle.Allows(1, t0 + std::chrono::seconds(60)));
  // Carried over, this would be the fourth wrong code and refuse the member at 61 s.
  throttle.CountWrong(1, t0 + std::chrono::seconds(60));
  EXPECT_TRUE(throttle.Allows(1, t0 + std::chrono::seconds(61))) << "a new window opened with one wrong code";
}

TEST(CodeThrottleTest, ManyGuessersAreForgottenOnceTheirMinuteIsOver) {
  using Clock = CodeThrottle::Clock;
  CodeThrottle throttle(1);
  const Clock::time_point t0{};
  for (std::int64_t member = 1; member <= 10000; ++member) throttle.CountWrong(member, t0);
  const auto later = t0 + std::chrono::minutes(2);
  // Other ids, so the first 10000 windows are not renewed by new guesses.
  for (std::int64_t member = 20001; member <= 30000; ++member) throttle.CountWrong(member, later);
  EXPECT_TRUE(throttle.Allows(1, later)) << "an old window no longer holds";
  // Forgetting old windows must spare the fresh ones: with a limit of 1, a single wrong code still
  // refuses.
  EXPECT_FALSE(throttle.Allows(20001, later));
}

TEST(TournamentPointsTest, ProgressCountsSquaresAndARankAlwaysOutweighsProgress) {
  rules::BoardState board;
  const rules::Color red = rules::ColorAt(0);
  board.index[rules::ColorIndex(red)] = {57, 57, 57, 57};
  // Four tokens at 57 make 228, and first of four is three places ahead of last. Rank 4 of 4 and
  // rank 0 add nothing.
  EXPECT_EQ(TournamentPoints(board, red, 1, 4), 228 + 3 * kPointsPerPlaceAhead);
  EXPECT_EQ(TournamentPoints(board, red, 4, 4), 228);
  EXPECT_EQ(TournamentPoints(board, red, 0, 2), 228);
  rules::BoardState behind;
  behind.index[rules::ColorIndex(red)] = {57, 57, 57, 56};
  EXPECT_EQ(TournamentPoints(behind, red, 0, 4), 227);
  // 227 is the most a seat can have with one token still short of 57, so one place must be worth
  // more than that.
  EXPECT_GT(TournamentPoints(board, red, 3, 4), TournamentPoints(board, red, 4, 4) + 227);
}

}  // namespace
}  // namespace ludo::server::match
