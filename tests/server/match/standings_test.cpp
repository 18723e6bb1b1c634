// The final places of a match with members put out: finishers first, then the seats in play, then those put out.
#include "server/ludo/match/standings.h"

#include <gtest/gtest.h>

namespace ludo::server::match {
namespace {

using rules::Color;

// Always draws 0: every roll is a 1.
struct Ones final : rules::RandomSource {
  int UniformBelow(int) override { return 0; }
};

// A four-seat match in which red has just finished first (its last token stepped home).
rules::Match RedFinished() {
  const Color colors[] = {Color::kRed, Color::kBlue, Color::kGreen, Color::kYellow};
  rules::BoardState board;
  for (int t = 0; t < 3; ++t) board.Set(Color::kRed, t, rules::kHomeIndex);
  board.Set(Color::kRed, 3, rules::kHomeIndex - 1);
  rules::Match match(*rules::SeatList::Of(colors), 0, board, rules::kOnlineCaptureRule);
  Ones ones;
  EXPECT_TRUE(match.DrawRoll(ones) && match.PlayRoll() && match.Choose(3));
  EXPECT_EQ(match.rank(0), 1);
  return match;
}

TEST(StandingsTest, FinishersThenSeatsInPlayThenThoseOutTheLastOutPlacedBest) {
  struct Case {
    std::array<int, rules::kMaxSeats> forfeits;
    std::array<int, rules::kMaxSeats> places;
    int in_play;
  };
  const Case cases[] = {
      {{0, 0, 0, 0}, {1, 2, 3, 4}, 3},  // nobody out: the seats in play in seat order
      {{0, 1, 0, 0}, {1, 4, 2, 3}, 2},  // blue out: last place
      {{0, 2, 1, 0}, {1, 3, 4, 2}, 1},  // green out first, then blue: yellow is left
      {{1, 0, 0, 0}, {1, 2, 3, 4}, 3},  // red left after finishing: it keeps its rank
  };
  const rules::Match match = RedFinished();
  for (const Case& c : cases) {
    const auto places = Standings(match, c.forfeits);
    for (int s = 0; s < 4; ++s) EXPECT_EQ(places[s], c.places[s]) << "seat " << s;
    EXPECT_EQ(SeatsInPlay(match, c.forfeits), c.in_play);
  }
}

}  // namespace
}  // namespace ludo::server::match
