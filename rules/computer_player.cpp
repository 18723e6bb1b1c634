// The computer seats' token choice: the random player, the strong player and the hard one.
#include "rules/computer_player.h"

#include <array>
#include <bitset>

#include "rules/dice.h"
#include "rules/hard_player.h"
#include "rules/moves.h"

namespace ludo::rules {
namespace {

// Picks the legal token a computer seat moves, and maps player kinds to and from their names. The
// match supplies the board, roll and legal set, and the kind selects the strategy. The strong
// strategy tries each candidate on a copy of the board, scores the result and leaves ties to the
// random draw. Nothing is kept between calls except what the RandomSource itself holds.
constexpr std::array<std::string_view, kPlayerKindCount> kKindNames{"random", "strong", "hard"};

// Track squares some token of another colour could land on with its next roll.
std::bitset<kTrackSquares> SquaresInReach(const BoardState& board, Color color) {
  std::bitset<kTrackSquares> reach;
  for (int c = 0; c < kColorCount; ++c) {
    const Color other = ColorAt(c);
    if (other == color) continue;
    for (std::uint8_t at : board.index[c]) {
      if (!OnTrack(at)) continue;
      // The walk ends where the path leaves the shared track: from index 49 only steps 1 and 2
      // count, as 52 is already in the home column.
      for (int step = 1; step <= kDieFaces && OnTrack(at + step); ++step) reach.set(TrackSquare(other, at + step));
    }
  }
  return reach;
}

// A lexicographic score: the earlier criterion sits in the higher bits.
unsigned StrongScore(const BoardState& board, Color color, int token, int roll, CaptureRule rule) {
  BoardState after = board;
  const MoveOutcome move = ApplyMove(after, color, token, roll, rule);
  const bool exposed = IsExposed(color, move.to_index);
  // The exposed test must come first, since TrackSquare is only valid for indices on the track.
  const bool in_reach = exposed && SquaresInReach(after, color).test(TrackSquare(color, move.to_index));
  unsigned score = 0;
  score = (score << 1) | (move.capture_count > 0 ? 1u : 0u);
  score = (score << 1) | (move.reached_home ? 1u : 0u);
  score = (score << 1) | (move.from_index == kYardIndex ? 1u : 0u);
  score = (score << 1) | (exposed ? 0u : 1u);
  score = (score << 1) | (in_reach ? 0u : 1u);
  // Six bits hold any path index (at most 57), so progress cannot spill into the criteria above
  // it. An exposed, unreachable landing from index 20 with nothing else scores 64 + 20 = 84.
  score = (score << 6) | move.from_index;
  return score;
}

}  // namespace

// The enum value is the index, so kKindNames must stay in PlayerKind order.
std::string_view PlayerKindName(PlayerKind kind) { return kKindNames[static_cast<int>(kind)]; }

std::optional<PlayerKind> PlayerKindFromName(std::string_view name) {
  for (int kind = 0; kind < kPlayerKindCount; ++kind)
    if (kKindNames[kind] == name) return static_cast<PlayerKind>(kind);
  return std::nullopt;
}

int ChooseRandomToken(TokenSet legal, RandomSource& random) { return legal.Nth(random.UniformBelow(legal.Count())); }

int ChooseStrongToken(const BoardState& board, Color color, int roll, TokenSet legal, RandomSource& random,
                      CaptureRule rule) {
  unsigned best_score = 0;
  TokenSet best;
  for (int n = 0; n < legal.Count(); ++n) {
    const int token = legal.Nth(n);
    const unsigned score = StrongScore(board, color, token, roll, rule);
    if (best.Empty() || score > best_score) {
      best_score = score;
      best = TokenSet{};
    }
    // Also runs right after a reset, so a new leader enters its own set: scores 84, 90, 90 leave
    // the last two.
    if (score == best_score) best.Add(token);
  }
  return best.Count() == 1 ? best.Nth(0) : ChooseRandomToken(best, random);
}

int ChooseToken(PlayerKind kind, const Match& match, RandomSource& random) {
  const BoardState& board = match.board();
  switch (kind) {
    case PlayerKind::kRandom: return ChooseRandomToken(match.legal(), random);
    case PlayerKind::kStrong:
      return ChooseStrongToken(board, match.turn_color(), match.number(), match.legal(), random, match.capture_rule());
    case PlayerKind::kHard:
      return ChooseHardToken(board, match.seats(), match.turn_seat(), match.number(), match.legal(), random,
                             match.capture_rule());
  }
  return ChooseRandomToken(match.legal(), random);
}

}  // namespace ludo::rules
