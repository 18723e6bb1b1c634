// The match state machine with scripted dice: seating, who starts, the six rule, extra rolls, passes, places.
#include "rules/match.h"

#include <gtest/gtest.h>

#include <vector>

#include "scripted_random.h"

namespace ludo::rules {
namespace {

using testing::ScriptedRandom;
// Drives a Match through its cycle of DrawRoll, PlayRoll and Choose with dice fixed in advance,
// and checks whose turn follows and why. Many tests start from a hand-built board, where index 0
// is the yard and 57 is home, so the rule under test comes up within a few rolls. The Roll and
// Play helpers carry out the accepted steps, while refused or redrawn steps call the Match
// directly. The scripted values are consumed in order, so they must be queued before the draw that
// uses them.
constexpr Color R = Color::kRed;
constexpr Color B = Color::kBlue;
constexpr Color G = Color::kGreen;
constexpr Color Y = Color::kYellow;

// Dereferences the optional unchecked, so callers must pass two to four distinct colours.
SeatList Seats(std::initializer_list<Color> colors) { return *SeatList::Of(std::vector<Color>(colors)); }

// Colours left out of the list keep the default state, with all their tokens in the yard.
BoardState Board(std::initializer_list<std::pair<Color, std::array<int, kTokensPerSeat>>> seats) {
  BoardState board;
  for (const auto& [color, tokens] : seats) {
    for (int t = 0; t < kTokensPerSeat; ++t) board.Set(color, t, tokens[t]);
  }
  return board;
}

// Rolls a scripted face and plays it; the roll must be accepted.
RollOutcome Roll(Match& match, ScriptedRandom& random, int face) {
  random.AddFace(face);
  EXPECT_EQ(match.phase(), Phase::kAwaitRoll);
  EXPECT_TRUE(match.DrawRoll(random).has_value());
  const auto roll = match.PlayRoll();
  EXPECT_TRUE(roll.has_value());
  // EXPECT does not stop the test, so a default outcome stands in for a refused roll and the empty
  // optional is not dereferenced.
  return roll.value_or(RollOutcome{});
}

// Chooses a token that must be accepted; call it after a roll that left a choice open.
ChoiceOutcome Play(Match& match, int token) {
  const auto choice = match.Choose(token);
  EXPECT_TRUE(choice.has_value()) << "token " << token << " refused";
  return choice.value_or(ChoiceOutcome{});
}

struct SeatingCase {
  int players;
  Color chosen;
  std::vector<Color> expected;
};

// With two players the chosen colour takes seat 0 and the one opposite takes seat 1. With three
// the seats are red, blue and green whatever was chosen, even yellow.
TEST(MatchTest, LocalMatchSeatsFollowThePlayerCountAndChosenColour) {
  const std::vector<SeatingCase> cases = {
      {2, R, {R, G}},    {2, B, {B, Y}},    {2, G, {G, R}},       {2, Y, {Y, B}},
      {3, Y, {R, B, G}}, {3, R, {R, B, G}}, {4, G, {R, B, G, Y}},
  };
  for (const SeatingCase& c : cases) {
    const SeatList seats = SeatList::ForLocalMatch(c.players, c.chosen);
    std::vector<Color> got;
    for (int seat = 0; seat < seats.Count(); ++seat) got.push_back(seats.At(seat));
    EXPECT_EQ(got, c.expected) << c.players << " players, colour " << ColorIndex(c.chosen);
  }
}

TEST(MatchTest, SeatListsNeedTwoToFourDistinctColours) {
  EXPECT_FALSE(SeatList::Of(std::vector<Color>{R}).has_value());
  EXPECT_FALSE(SeatList::Of(std::vector<Color>{R, R}).has_value());
  EXPECT_FALSE(SeatList::Of(std::vector<Color>{R, B, G, Y, R}).has_value());
  // The cast makes a value outside the four colours, which must be refused although the list has a
  // valid length.
  EXPECT_FALSE(SeatList::Of(std::vector<Color>{R, static_cast<Color>(7)}).has_value());
  const auto seats = SeatList::Of(std::vector<Color>{G, R});
  ASSERT_TRUE(seats.has_value());
  EXPECT_EQ(seats->SeatOf(R), 1);
  EXPECT_EQ(seats->SeatOf(B), -1);
}

TEST(MatchTest, WhoStartsIsDrawnAmongTheSeats) {
  // The scripted value is the seat number itself, so 2 picks green, the third seat.
  ScriptedRandom random{2};
  const Match match = Match::WithRandomFirst(Seats({R, B, G}), random);
  EXPECT_EQ(match.turn_seat(), 2);
  EXPECT_EQ(match.turn_color(), G);
  EXPECT_TRUE(random.Exhausted());
}

TEST(MatchTest, StepsOutOfPhaseOrWithIllegalTokensAreRefused) {
  ScriptedRandom random{};
  Match match(Seats({R, G}), 0, Board({{R, {10, 0, 0, 0}}}));
  EXPECT_FALSE(match.PlayRoll().has_value());
  EXPECT_FALSE(match.Choose(0).has_value());
  random.AddFace(3);
  ASSERT_TRUE(match.DrawRoll(random).has_value());
  EXPECT_FALSE(match.DrawRoll(random).has_value()) << "a drawn number must be played first";
  EXPECT_FALSE(match.Choose(0).has_value());
  ASSERT_TRUE(match.PlayRoll().has_value());
  EXPECT_FALSE(match.PlayRoll().has_value());
  // -1 and 4 are outside the token range; token 1 exists but sits in the yard, which a 3 does not
  // open.
  for (int token : {-1, 1, 4}) EXPECT_FALSE(match.Choose(token).has_value()) << token;
  EXPECT_EQ(match.board().At(R, 0), 10) << "a refused step changes nothing";
  EXPECT_TRUE(match.Choose(0).has_value());
}

TEST(MatchTest, UnplayableRollPassesTheTurnEvenASix) {
  ScriptedRandom random{};
  // A six would take the token at 55 to 61, past home at 57, and the other three are already home,
  // so nothing can move.
  Match match(Seats({R, G}), 0, Board({{R, {55, 57, 57, 57}}}));
  const RollOutcome roll = Roll(match, random, 6);
  EXPECT_TRUE(roll.legal.Empty());
  EXPECT_EQ(roll.next, NextTurn::kNextSeat);
  EXPECT_EQ(match.turn_color(), G);
  EXPECT_EQ(match.sixes_this_turn(), 0);
  EXPECT_EQ(match.phase(), Phase::kAwaitRoll);
}

TEST(MatchTest, NoThirdSixUntilTheTurnPasses) {
  ScriptedRandom random{};
  Match match(Seats({R, G}), 0);
  EXPECT_EQ(Roll(match, random, 6).legal.Count(), 4);
  EXPECT_EQ(Play(match, 0).next, NextTurn::kSameSeat);
  Roll(match, random, 6);
  EXPECT_EQ(Play(match, 0).next, NextTurn::kSameSeat);
  // The first six opens the token onto index 1 and the second moves it on to 7.
  EXPECT_EQ(match.board().At(R, 0), 7);

  random.AddFace(6);
  random.Add(2);  // the third six is drawn again from 1..5: 3
  ASSERT_EQ(match.DrawRoll(random), 3);
  ASSERT_TRUE(match.PlayRoll().has_value());
  // The redrawn 3 earns no extra roll, so the turn passes at last.
  EXPECT_EQ(Play(match, 0).next, NextTurn::kNextSeat);

  EXPECT_EQ(match.turn_color(), G);
  random.AddFace(6);
  EXPECT_EQ(match.DrawRoll(random), 6) << "the next seat starts with a fresh count";
  EXPECT_TRUE(random.Exhausted());
}

TEST(MatchTest, CaptureGivesAnExtraRollAndKeepsTheSixCount) {
  ScriptedRandom random{};
  // Green's index 42 is track square 15, red's index 16.
  Match match(Seats({R, G}), 0, Board({{R, {6, 0, 0, 0}}, {G, {42, 0, 0, 0}}}));
  // Red goes from 6 to 12 with the six, then the 4 brings it to 16, the square green's token
  // stands on.
  Roll(match, random, 6);
  Play(match, 0);
  Roll(match, random, 4);
  const ChoiceOutcome capture = Play(match, 0);
  ASSERT_EQ(capture.move.capture_count, 1);
  EXPECT_EQ(capture.next, NextTurn::kSameSeat);
  EXPECT_EQ(match.board().At(G, 0), kYardIndex);
  EXPECT_EQ(match.sixes_this_turn(), 1);
  // The second six of the turn is still allowed and brings the count to two, so the next one has
  // to be drawn again.
  Roll(match, random, 6);
  Play(match, 0);
  random.AddFace(6);
  // The redraw from 1 to 5 turns a scripted 0 into a 1.
  random.Add(0);
  EXPECT_EQ(match.DrawRoll(random), 1) << "the capture did not reset the six count";
}

TEST(MatchTest, ReachingHomeGivesAnExtraRoll) {
  ScriptedRandom random{};
  // 54 + 3 is exactly 57. The roll is no six and nothing is captured, so the extra roll can come
  // from reaching home alone; the other tokens keep red from finishing.
  Match match(Seats({R, G}), 0, Board({{R, {54, 10, 0, 0}}}));
  Roll(match, random, 3);
  const ChoiceOutcome home = Play(match, 0);
  EXPECT_TRUE(home.move.reached_home);
  EXPECT_EQ(home.next, NextTurn::kSameSeat);
  EXPECT_EQ(match.turn_color(), R);
}

TEST(MatchTest, TimeOutPassesTheTurnAndLosesTheNumber) {
  ScriptedRandom random{};
  Match match(Seats({R, B, G}), 0, Board({{R, {10, 0, 0, 0}}}));
  random.AddFace(6);
  ASSERT_TRUE(match.DrawRoll(random).has_value());
  ASSERT_TRUE(match.PlayRoll().has_value());
  ASSERT_EQ(match.phase(), Phase::kAwaitChoice);
  // Called while a choice is open, so the six that was rolled is lost along with the extra roll it
  // would have earned.
  EXPECT_TRUE(match.TimeOut());
  EXPECT_EQ(match.turn_color(), B);
  EXPECT_EQ(match.phase(), Phase::kAwaitRoll);
  EXPECT_EQ(match.number(), 0);
  EXPECT_TRUE(match.legal().Empty());
  EXPECT_EQ(match.sixes_this_turn(), 0);
  EXPECT_EQ(match.board().At(R, 0), 10);
  // Blue has the turn and has not drawn, which covers the other waiting phase.
  EXPECT_TRUE(match.TimeOut()) << "a turn that never rolled passes too";
  EXPECT_EQ(match.turn_color(), G);
}

TEST(MatchTest, FinishersAreRankedSkippedAndTheLastSeatLeftEndsTheMatch) {
  ScriptedRandom random{};
  Match match(Seats({R, B, G}), 0, Board({{R, {57, 57, 57, 56}}, {B, {57, 57, 57, 50}}, {G, {10, 0, 0, 0}}}));
  Roll(match, random, 1);
  const ChoiceOutcome red_done = Play(match, 3);
  EXPECT_TRUE(red_done.move.seat_finished);
  // The token reached home, which normally earns another roll, but a finished seat has nothing
  // left to move.
  EXPECT_FALSE(red_done.move.extra_roll);
  EXPECT_EQ(red_done.next, NextTurn::kNextSeat);
  EXPECT_EQ(match.rank(0), 1);
  EXPECT_EQ(match.turn_color(), B);

  // Blue's last token goes from 50 to 52 here and needs exactly 5 more when its turn comes round
  // again.
  Roll(match, random, 2);
  Play(match, 3);
  EXPECT_EQ(match.turn_color(), G);
  Roll(match, random, 2);
  Play(match, 0);
  EXPECT_EQ(match.turn_color(), B) << "the finished red seat is skipped";

  Roll(match, random, 5);
  EXPECT_EQ(Play(match, 3).next, NextTurn::kMatchOver);
  EXPECT_EQ(match.phase(), Phase::kOver);
  EXPECT_EQ(match.rank(1), 2);
  // Green never finished, so its rank stays 0, yet Places below lists it third as the seat left
  // over. The trailing 0 there is the unused fourth seat.
  EXPECT_EQ(match.rank(2), 0);
  EXPECT_EQ(match.Places(), (std::array<int, kMaxSeats>{1, 2, 3, 0}));
  EXPECT_FALSE(match.DrawRoll(random).has_value());
  EXPECT_FALSE(match.TimeOut());
}

TEST(MatchTest, TwoSeatMatchEndsWhenTheFirstSeatFinishes) {
  ScriptedRandom random{};
  Match match(Seats({B, Y}), 1, Board({{B, {10, 0, 0, 0}}, {Y, {57, 57, 51, 57}}}));
  Roll(match, random, 6);
  // 51 + 6 brings yellow's last token home. The six gives no further roll, because one remaining
  // seat ends the match.
  EXPECT_EQ(Play(match, 2).next, NextTurn::kMatchOver);
  // Places is indexed by seat, not by finishing order: blue in seat 0 is second and yellow in seat
  // 1 is first.
  EXPECT_EQ(match.Places(), (std::array<int, kMaxSeats>{2, 1, 0, 0}));
}

}  // namespace
}  // namespace ludo::rules
