// Many seeded computer matches of every size under both capture rules, checking invariants after every step.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "rules/computer_match.h"
#include "rules/dice.h"
#include "rules/seeded_random.h"

namespace ludo::rules {
namespace {

// Records the first broken invariant and stops the match there.
class InvariantObserver {
 public:
  // A false return ends the match with the reason kept in failure_. The short-circuit means sixes_
  // grows on a six and on no other number; OnPlay and OnChoice set it back to zero when the turn
  // passes, so it counts within one turn.
  bool OnRoll(const Match& match, int number) {
    if (number < 1 || number > kDieFaces) return Fail("rolled " + std::to_string(number));
    if (number == kDieFaces && ++sixes_ > kMaxSixesPerTurn) return Fail("a third six in one turn");
    return TurnIsWithAnUnfinishedSeat(match);
  }

  // Takes the snapshot that OnChoice later compares against. Board and mover must be saved here,
  // since by the time OnChoice runs the token has moved and the turn may belong to another seat.
  bool OnPlay(const Match& match, const RollOutcome& roll) {
    before_ = match.board();
    mover_ = match.turn_color();
    for (int t = 0; t < kTokensPerSeat; ++t) {
      if (!roll.legal.Contains(t)) continue;
      const int at = before_.At(mover_, t);
      if (at == kHomeIndex) return Fail("a token at home was offered");
      // A yard token may open on a 1 as well as on a 6.
      if (at == kYardIndex && roll.number != 6 && roll.number != 1)
        return Fail("a yard token offered for a " + std::to_string(roll.number));
      // Home needs an exact number: from 54 a 3 lands on 57 and is fine, while a 4 would reach 58.
      if (at != kYardIndex && at + roll.number > kHomeIndex) return Fail("offered a move past home");
    }
    if (roll.next == NextTurn::kNextSeat) sixes_ = 0;
    return TurnIsWithAnUnfinishedSeat(match);
  }

  bool OnChoice(const Match& match, int token, const ChoiceOutcome& choice) {
    const BoardState& after = match.board();
    if (after.At(mover_, token) != choice.move.to_index || choice.move.to_index > kHomeIndex)
      return Fail("bad landing");
    // Strict comparison also covers opening, which goes from yard index 0 to start index 1.
    if (choice.move.to_index <= before_.At(mover_, token)) return Fail("a token went backwards");
    const Cell landing = PathCell(mover_, choice.move.to_index);
    // Rebuilds the whole board from the snapshot and the reported outcome, so a token that moved
    // without being reported shows up as a difference below.
    BoardState expected = before_;
    expected.Set(mover_, token, choice.move.to_index);
    for (const Capture& capture : choice.move.Captured()) {
      if (capture.color == mover_) return Fail("captured its own token");
      // Compares cells, not indexes, because colours number the same square differently: red's 16
      // and green's 42 are both track square 15.
      if (!OnTrack(capture.from_index) || PathCell(capture.color, capture.from_index) != landing)
        return Fail("captured off the landing square");
      if (IsSafeIndex(mover_, choice.move.to_index)) return Fail("captured on a safe square");
      expected.Set(capture.color, capture.token, kYardIndex);
    }
    if (after != expected) return Fail("a token other than the mover and the captured ones changed");
    if (choice.move.capture_count != ExpectedCaptures(match.capture_rule(), choice.move.to_index))
      return Fail("captured " + std::to_string(choice.move.capture_count) + " tokens, the rule gives another count");
    captures_ += choice.move.capture_count;
    // An extra roll stays in the same turn, so the count of sixes carries on through it.
    if (choice.next != NextTurn::kSameSeat) sixes_ = 0;
    // Once the match is over, no seat needs to be waiting for a turn, so the rank check is
    // skipped.
    return match.phase() == Phase::kOver || TurnIsWithAnUnfinishedSeat(match);
  }

  const std::string& failure() const { return failure_; }
  std::int64_t captures() const { return captures_; }

 private:
  bool Fail(std::string what) {
    failure_ = std::move(what);
    return false;
  }
  // How many tokens the landing captures, counted on the grid's cells: one of every other seat standing there
  // (one per seat), or one when it stands there alone (lone token); none on a safe square.
  int ExpectedCaptures(CaptureRule rule, int to_index) const {
    // Recounts from before_, independently of the move code. A landing in the home column or at
    // home captures nothing.
    if (!OnTrack(to_index) || IsSafeIndex(mover_, to_index)) return 0;
    const Cell landing = PathCell(mover_, to_index);
    int seats = 0, tokens = 0;
    for (int c = 0; c < kColorCount; ++c) {
      const Color other = ColorAt(c);
      if (other == mover_) continue;
      int here = 0;
      for (int t = 0; t < kTokensPerSeat; ++t) {
        const int at = before_.At(other, t);
        // The OnTrack test comes first so that tokens in the yard or past the track are not looked
        // up as standing on a square.
        here += OnTrack(at) && PathCell(other, at) == landing ? 1 : 0;
      }
      seats += here > 0 ? 1 : 0;
      tokens += here;
    }
    // With two blue tokens and one green on the square, seats is 2 and tokens is 3: two captures
    // under one per seat, none under lone token.
    return rule == CaptureRule::kOnePerSeat ? seats : (tokens == 1 ? 1 : 0);
  }
  bool TurnIsWithAnUnfinishedSeat(const Match& match) {
    // Rank 0 marks a seat that has not finished.
    if (match.rank(match.turn_seat()) != 0) return Fail("a finished seat has the turn");
    return true;
  }

  BoardState before_;
  Color mover_ = Color::kRed;
  int sixes_ = 0;
  std::int64_t captures_ = 0;
  std::string failure_;
};

// kinds holds one entry per seat in seat order, so its length has to equal seats.
struct Config {
  int seats;
  std::vector<PlayerKind> kinds;
  CaptureRule rule = kLocalCaptureRule;
  int matches = 300;  // fewer for the hard player, whose every choice is a search
};

TEST(MatchPropertyTest, SeededMatchesKeepEveryInvariantAndEnd) {
  constexpr auto kRandom = PlayerKind::kRandom;
  constexpr auto kStrong = PlayerKind::kStrong;
  constexpr auto kHard = PlayerKind::kHard;
  const std::vector<Config> configs = {
      {2, {kRandom, kRandom}},
      {2, {kStrong, kRandom}},
      {3, {kRandom, kStrong, kRandom}},
      {4, {kRandom, kRandom, kRandom, kRandom}},
      {4, {kStrong, kStrong, kStrong, kStrong}},
      {2, {kStrong, kRandom}, kOnlineCaptureRule},
      {4, {kRandom, kRandom, kRandom, kRandom}, kOnlineCaptureRule},
      {4, {kStrong, kStrong, kStrong, kStrong}, kOnlineCaptureRule},
      {2, {kHard, kStrong}, kLocalCaptureRule, 30},
      {3, {kHard, kRandom, kHard}, kOnlineCaptureRule, 30},
  };
  // One generator runs through all configurations, so adding, removing or reordering one changes
  // the dice of those after it.
  SeededRandom random(20240601);
  for (const Config& config : configs) {
    std::int64_t captures = 0;
    for (int m = 0; m < config.matches; ++m) {
      const auto seats = SeatList::ForLocalMatch(config.seats, ColorAt(m % kColorCount));
      Match match = Match::WithRandomFirst(seats, random, config.rule);
      // A new observer per match keeps the six count and the capture total from leaking into the
      // next.
      InvariantObserver observer;
      const PlayResult result = PlayComputerMatch(match, config.kinds, random, observer, 5000);
      ASSERT_EQ(result.end, PlayEnd::kOver) << config.seats << " seats, match " << m << ": " << observer.failure();
      EXPECT_EQ(result.captures, observer.captures());
      captures += result.captures;

      const auto places = match.Places();
      // Copies the occupied seats' places and leaves out the unused slots at the end; once sorted
      // they must read 1, 2 and so on without gaps or ties.
      std::vector<int> sorted(places.begin(), places.begin() + seats.Count());
      std::sort(sorted.begin(), sorted.end());
      for (int i = 0; i < seats.Count(); ++i) ASSERT_EQ(sorted[i], i + 1) << "places are not a permutation";
      for (int seat = 0; seat < seats.Count(); ++seat) {
        EXPECT_EQ(SeatFinished(match.board(), seats.At(seat)), match.rank(seat) != 0);
      }
      // The match stops when one seat is left, and that seat gets a place without having finished.
      EXPECT_EQ(match.finished_count(), seats.Count() - 1);
    }
    // Guards against the capture checks passing merely because no capture took place.
    EXPECT_GT(captures, 0) << "the matches should exercise captures";
  }
}

}  // namespace
}  // namespace ludo::rules
