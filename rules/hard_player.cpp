// The hard player: expectimax over the dice with a position value of progress, risk and threat.
#include "rules/hard_player.h"

#include <algorithm>
#include <array>
#include <optional>

#include "rules/dice.h"

namespace ludo::rules {
namespace {

// A token's worth by where it stands: squares walked, a bonus for being out of the yard (what a six
// costs), for the home column (nobody can reach it there) and for home.
constexpr std::array<float, kHomeIndex + 1> kTokenValue = [] {
  std::array<float, kHomeIndex + 1> value{};
  for (int index = kStartIndex; index <= kHomeIndex; ++index) {
    value[index] = 8.f + static_cast<float>(index);
    if (index > kLastTrackIndex) value[index] += 6.f;
    if (index == kHomeIndex) value[index] += 6.f;
  }
  return value;
}();
// What being sent back costs beyond the token's worth: the tempo of opening it again.
constexpr float kSentBackCost = 4.f;
// A seat that finished is worth more than any position.
constexpr float kFinishedValue = 10000.f;
// The chance that a seat's next turn lands on a square `d` squares ahead of one of its tokens: one
// roll for 1..6, a six and then d - 6 for 7..12.
constexpr float ReachChance(int d) { return d <= kDieFaces ? 1.f / 6.f : 1.f / 36.f; }
constexpr int kFurthestReach = 2 * kDieFaces;

class Search {
 public:
  Search(const SeatList& seats, int me, CaptureRule rule) : seats_(seats), me_(me), rule_(rule) {}

  // Whether the search valued more positions than its budget; its answers then mean nothing.
  bool OverBudget() const { return valued_ > kHardPositionBudget; }

  // The value of the position for me, looking `depth` more rolls ahead with `seat` to roll.
  float Chance(const BoardState& board, int seat, int depth) const {
    if (depth == 0 || OverBudget()) return Value(board);
    float sum = 0;
    for (int roll = 1; roll <= kDieFaces; ++roll) sum += AfterRoll(board, seat, roll, depth);
    return sum / kDieFaces;
  }

  // The value for me of the move of `seat`'s `token` by `roll`, `depth` rolls ahead after it.
  float AfterMove(const BoardState& board, int seat, int token, int roll, int depth) const {
    BoardState after = board;
    const MoveOutcome move = ApplyMove(after, seats_.At(seat), token, roll, rule_);
    if (move.seat_finished || depth == 0) return Value(after);
    return Chance(after, move.extra_roll ? seat : NextSeat(after, seat), depth - 1);
  }

 private:
  float AfterRoll(const BoardState& board, int seat, int roll, int depth) const {
    const TokenSet legal = LegalTokens(board, seats_.At(seat), roll);
    if (legal.Empty()) return Chance(board, NextSeat(board, seat), depth - 1);
    if (seat == me_) {
      float best = AfterMove(board, seat, legal.Nth(0), roll, depth);
      for (int n = 1; n < legal.Count(); ++n) best = std::max(best, AfterMove(board, seat, legal.Nth(n), roll, depth));
      return best;
    }
    // Another seat answers with the move that is best for it now (its own one-move view).
    int reply = legal.Nth(0);
    if (legal.Count() > 1) {
      float reply_value = -1e30f;
      for (int n = 0; n < legal.Count(); ++n) {
        BoardState after = board;
        ApplyMove(after, seats_.At(seat), legal.Nth(n), roll, rule_);
        const float value = ValueFor(after, seat);
        if (value > reply_value) {
          reply_value = value;
          reply = legal.Nth(n);
        }
      }
    }
    return AfterMove(board, seat, reply, roll, depth);
  }

  int NextSeat(const BoardState& board, int seat) const {
    for (int step = 1; step < seats_.Count(); ++step) {
      const int next = (seat + step) % seats_.Count();
      if (!SeatFinished(board, seats_.At(next))) return next;
    }
    return seat;
  }

  float Value(const BoardState& board) const { return ValueFor(board, me_); }

  // A seat's standing minus the best standing among the other unfinished seats.
  float ValueFor(const BoardState& board, int seat) const {
    ++valued_;
    const float mine = Standing(board, seat);
    float best_other = -1e30f;
    bool any_other = false;
    for (int other = 0; other < seats_.Count(); ++other) {
      if (other == seat || SeatFinished(board, seats_.At(other))) continue;
      best_other = std::max(best_other, Standing(board, other));
      any_other = true;
    }
    return any_other ? mine - best_other : mine;
  }

  // The worth of a seat's tokens less what the others' next turns are expected to send back.
  float Standing(const BoardState& board, int seat) const {
    const Color color = seats_.At(seat);
    if (SeatFinished(board, color)) return kFinishedValue;
    float standing = 0;
    for (int token = 0; token < kTokensPerSeat; ++token) {
      const int at = board.At(color, token);
      standing += kTokenValue[at];
      if (IsExposed(color, at)) standing -= HitChance(board, color, at) * (kTokenValue[at] + kSentBackCost);
    }
    return standing;
  }

  // The chance that some other seat's next turn sends back a token of `color` standing at `at`.
  float HitChance(const BoardState& board, Color color, int at) const {
    const int square = TrackSquare(color, at);
    float miss = 1.f;
    for (int other = 0; other < seats_.Count(); ++other) {
      const Color attacker = seats_.At(other);
      if (attacker == color) continue;
      const int target = PathIndexOnSquare(attacker, square);
      if (target > kLastTrackIndex) continue;  // the square is off the attacker's path
      if (rule_ == CaptureRule::kLoneToken && !Alone(board, attacker, square)) continue;
      std::uint32_t distances = 0;
      for (std::uint8_t from : board.index[ColorIndex(attacker)]) {
        const int d = target - from;
        if (OnTrack(from) && d >= 1 && d <= kFurthestReach) distances |= 1u << d;
      }
      for (int d = 1; d <= kFurthestReach; ++d)
        if ((distances >> d) & 1u) miss *= 1.f - ReachChance(d);
    }
    return 1.f - miss;
  }

  // Under the lone-token rule only a token standing alone (no other token but the attacker's) is taken.
  bool Alone(const BoardState& board, Color attacker, int square) const {
    int standing = 0;
    for (int other = 0; other < seats_.Count(); ++other) {
      const Color color = seats_.At(other);
      if (color == attacker) continue;
      const int index = PathIndexOnSquare(color, square);
      if (index <= kLastTrackIndex) standing += TokensAt(board, color, index).Count();
    }
    return standing == 1;
  }

  SeatList seats_;
  int me_;
  CaptureRule rule_;
  mutable int valued_ = 0;  // positions valued so far
};

// The best candidates at one depth; nothing when the search passed its budget.
std::optional<TokenSet> BestAt(const BoardState& board, const SeatList& seats, int seat, int roll, TokenSet legal,
                               CaptureRule rule, int depth) {
  const Search search(seats, seat, rule);
  float best_value = 0;
  TokenSet best;
  for (int n = 0; n < legal.Count(); ++n) {
    const int token = legal.Nth(n);
    const float value = search.AfterMove(board, seat, token, roll, depth);
    if (best.Empty() || value > best_value) {
      best_value = value;
      best = TokenSet{};
    }
    if (value == best_value) best.Add(token);
  }
  if (search.OverBudget()) return std::nullopt;
  return best;
}

}  // namespace

int ChooseHardToken(const BoardState& board, const SeatList& seats, int seat, int roll, TokenSet legal,
                    RandomSource& random, CaptureRule rule, int look_ahead) {
  if (legal.Count() == 1) return legal.Nth(0);
  TokenSet best = legal;
  for (int depth = 0; depth <= look_ahead; ++depth) {
    const std::optional<TokenSet> found = BestAt(board, seats, seat, roll, legal, rule, depth);
    if (!found) break;
    best = *found;
  }
  return best.Count() == 1 ? best.Nth(0) : best.Nth(random.UniformBelow(best.Count()));
}

}  // namespace ludo::rules
