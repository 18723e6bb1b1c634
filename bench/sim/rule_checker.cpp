// An independent referee that follows a match step by step and reports any move the rules forbid.
#include "bench/sim/rule_checker.h"

#include <algorithm>

namespace ludo::sim {
namespace {

using rules::Cell;
using rules::Color;

// The board as the player sees it: the grid cell (row * 15 + col) under every path index that
// lies on the shared track (-1 for the yard, home column and home, which no other colour
// reaches), and whether a cell is a safe square (a start square or another safe square).
struct Drawing {
  // Both tables are filled once by the constructor and then only read. Colours number their path
  // squares separately, so two tokens of different colours are compared through these cell
  // numbers, not through their path indexes.
  std::array<std::array<int, rules::kHomeIndex + 1>, rules::kColorCount> track_cell{};
  std::array<bool, rules::kGridSize * rules::kGridSize> safe{};
  Drawing() {
    for (int c = 0; c < rules::kColorCount; ++c) {
      for (int index = 0; index <= rules::kHomeIndex; ++index) {
        const bool shared = index >= rules::kStartIndex && index <= rules::kLastTrackIndex;
        track_cell[c][index] = shared ? Id(rules::PathCell(rules::ColorAt(c), index)) : -1;
      }
    }
    for (int row = 0; row < rules::kGridSize; ++row) {
      for (int col = 0; col < rules::kGridSize; ++col) {
        const Cell cell{static_cast<std::int8_t>(row), static_cast<std::int8_t>(col)};
        const auto kind = rules::DescribeCell(cell).kind;
        safe[Id(cell)] = kind == rules::CellKind::kStart || kind == rules::CellKind::kSafe;
      }
    }
  }
  static int Id(Cell cell) { return cell.row * rules::kGridSize + cell.col; }
  // Two tokens of different colours share a square exactly when this gives the same number, other
  // than -1, for both.
  int TrackCell(Color color, int index) const { return track_cell[rules::ColorIndex(color)][index]; }
};
const Drawing kBoard;

std::string TokenName(Color color, int token) {
  static constexpr std::array<const char*, rules::kColorCount> kNames{"red", "blue", "green", "yellow"};
  return std::string(kNames[rules::ColorIndex(color)]) + " token " + std::to_string(token);
}

}  // namespace

// The match is copied only here; after that the model advances by its own reasoning and is merely
// compared with the match. Ranks, sixes and the drawn number start at zero, so the match handed
// over must be a fresh one awaiting its first roll.
RuleChecker::RuleChecker(const rules::Match& match)
    : seats_(match.seats()), positions_(match.board()), seat_(match.turn_seat()) {}

rules::TokenSet RuleChecker::ExpectedLegal(int number) const {
  const auto& mine = positions_.index[rules::ColorIndex(seats_.At(seat_))];
  // A token counts as out at any index above 0, including one that is already home.
  const bool any_out = std::any_of(mine.begin(), mine.end(), [](int at) { return at > 0; });
  rules::TokenSet legal;
  for (int t = 0; t < rules::kTokensPerSeat; ++t) {
    const int at = mine[t];
    // A six opens the yard every time, a one only when another token of the seat is out. With all
    // tokens in the yard, a one therefore gives an empty set.
    const bool can_open = number == 6 || (number == 1 && any_out);
    // Home must be reached by an exact count: a token 3 squares short may play 1, 2 or 3, but not
    // 4. A token already home never plays.
    const bool playable = at == 0 ? can_open : at < rules::kHomeIndex && rules::kHomeIndex - at >= number;
    if (playable) legal.Add(t);
  }
  return legal;
}

// Looks for the next seat without a rank, wrapping after the last: with 3 seats, seat 2 is
// followed by seat 0. The loop tries each seat at most once, so it ends even if all were ranked.
// The count of sixes belongs to one turn and is cleared here, not between extra rolls.
void RuleChecker::PassTurn() {
  sixes_ = 0;
  number_ = 0;
  for (int tried = 0; tried < seats_.Count(); ++tried) {
    seat_ = seat_ + 1 == seats_.Count() ? 0 : seat_ + 1;
    if (ranks_[seat_] == 0) return;
  }
}

std::optional<std::string> RuleChecker::CompareTurn(const rules::Match& match, rules::Phase phase) const {
  if (match.phase() != phase) return "the match is in the wrong phase";
  // Once the match is over no seat is on turn, so only the phase is compared then.
  if (phase != rules::Phase::kOver && match.turn_seat() != seat_) {
    return "the turn is at seat " + std::to_string(match.turn_seat()) + " instead of seat " + std::to_string(seat_);
  }
  return std::nullopt;
}

std::optional<std::string> RuleChecker::CompareState(const rules::Match& match, rules::Phase phase) const {
  if (auto error = CompareTurn(match, phase)) return error;
  // The boards are compared whole first; the loops run only on a difference, to name the first
  // token that is out of place.
  if (match.board() != positions_) {
    for (int c = 0; c < rules::kColorCount; ++c) {
      for (int t = 0; t < rules::kTokensPerSeat; ++t) {
        const int at = match.board().index[c][t];
        const int expected = positions_.index[c][t];
        if (at != expected) {
          return TokenName(rules::ColorAt(c), t) + " stands at " + std::to_string(at) + " instead of " +
                 std::to_string(expected);
        }
      }
    }
  }
  for (int seat = 0; seat < seats_.Count(); ++seat) {
    // A rank stays 0 until the seat has brought all its tokens home, so this also catches a rank
    // given too early.
    if (match.rank(seat) != ranks_[seat]) return "seat " + std::to_string(seat) + " has the wrong rank";
  }
  return std::nullopt;
}

std::optional<std::string> RuleChecker::AfterRoll(const rules::Match& match, int number) {
  if (number < 1 || number > 6) return "rolled " + std::to_string(number);
  // The count rises only on a six and lasts through extra rolls won by a capture or by reaching
  // home. The first two sixes of a turn pass; the third brings it to 3 and is reported.
  if (number == 6 && ++sixes_ > 2) return "a third six in one turn";
  number_ = number;
  return CompareTurn(match, rules::Phase::kRolled);
}

std::optional<std::string> RuleChecker::AfterPlay(const rules::Match& match, const rules::RollOutcome& outcome) {
  // Worked out before any token moves, and kept in legal_ because AfterChoice needs the set for
  // this roll once the match has already moved on.
  const rules::TokenSet legal = legal_ = ExpectedLegal(number_);
  if (outcome.number != number_) return "the roll changed between drawing and playing it";
  if (outcome.legal != legal) {
    return "offered tokens " + std::to_string(outcome.legal.Bits()) + " for a " + std::to_string(number_) +
           " instead of " + std::to_string(legal.Bits());
  }
  // Without a playable token the turn passes even on a six, for instance when every token is out
  // and fewer than 6 squares from home.
  if (legal.Empty()) {
    if (outcome.next != rules::NextTurn::kNextSeat) return "an unplayable roll kept the turn";
    PassTurn();
    return CompareTurn(match, rules::Phase::kAwaitRoll);
  }
  if (match.legal() != legal) return "the match offers other tokens than its roll reported";
  return CompareTurn(match, rules::Phase::kAwaitChoice);
}

std::optional<std::string> RuleChecker::AfterChoice(const rules::Match& match, int token,
                                                    const rules::ChoiceOutcome& outcome) {
  // Relies on the set stored by AfterPlay, so that call must come first for each roll.
  if (!legal_.Contains(token)) return "a token that cannot play was moved";
  const Color mover = seats_.At(seat_);
  auto& mine = positions_.index[rules::ColorIndex(mover)];
  // Leaving the yard puts the token on index 1 whatever number opened it; otherwise it advances by
  // the roll, so index 10 with a 4 becomes 14.
  const int at = mine[token] == 0 ? 1 : mine[token] + number_;
  mine[token] = static_cast<std::uint8_t>(at);
  const rules::MoveOutcome& move = outcome.move;
  if (move.token != token || move.to_index != at)
    return TokenName(mover, token) + " ended its move on the wrong square";

  // Captures: on a track cell that is not safe, the first token of each other seat on that cell.
  int captures = 0;
  // Yard, home column and home give -1, so the test below rules out captures there. It also means
  // that a token in its yard can never match the landing cell.
  const int landing = kBoard.TrackCell(mover, at);
  if (landing >= 0 && !kBoard.safe[landing]) {
    for (int seat = 0; seat < seats_.Count(); ++seat) {
      const Color other = seats_.At(seat);
      if (other == mover) continue;
      for (std::uint8_t& theirs : positions_.index[rules::ColorIndex(other)]) {
        if (kBoard.TrackCell(other, theirs) != landing) continue;
        theirs = 0;
        ++captures;
        // At most one token per opposing seat goes back. If two blue tokens and one green token
        // stand on the landing cell, captures is 2 and one blue token stays.
        break;
      }
    }
  }
  if (move.capture_count != captures)
    return "the move captured " + std::to_string(move.capture_count) + " tokens instead of " + std::to_string(captures);

  const bool home = at == rules::kHomeIndex;
  const bool finished = std::all_of(mine.begin(), mine.end(), [](int p) { return p == rules::kHomeIndex; });
  if (move.reached_home != home || move.seat_finished != finished) return "home or finish reported wrongly";

  rules::NextTurn next = rules::NextTurn::kNextSeat;
  // Finishing is tested first, so a seat that brings its last token home with a six gets no extra
  // roll.
  if (finished) {
    ranks_[seat_] = ++finished_;
    // The match ends when one seat is left unfinished: after the first finisher with 2 seats,
    // after the third with 4.
    if (finished_ >= seats_.Count() - 1) next = rules::NextTurn::kMatchOver;
  } else if (number_ == 6 || captures > 0 || home) {
    next = rules::NextTurn::kSameSeat;
  }
  if (outcome.next != next) return "the turn went on wrongly after the move";
  if (next == rules::NextTurn::kMatchOver) {
    over_ = true;
    return CompareState(match, rules::Phase::kOver);
  }
  if (next == rules::NextTurn::kNextSeat) {
    // The rank was stored above, so a seat that has just finished is skipped when the turn comes
    // round again.
    PassTurn();
  } else {
    // The same seat rolls again. Only the number is cleared; the sixes must keep counting within
    // the turn.
    number_ = 0;
  }
  return CompareState(match, rules::Phase::kAwaitRoll);
}

std::optional<std::string> RuleChecker::AtEnd(const rules::Match& match) const {
  if (!over_ || match.phase() != rules::Phase::kOver) return "the match did not end";
  const auto places = match.Places();
  std::array<bool, rules::kMaxSeats + 1> seen{};
  for (int seat = 0; seat < seats_.Count(); ++seat) {
    const int place = places[seat];
    // Places count from 1, hence the extra slot in seen. The range is tested before the place is
    // used as an index, and the last test catches two seats with the same place.
    if (place < 1 || place > seats_.Count() || seen[place])
      return "the places are not 1.." + std::to_string(seats_.Count());
    seen[place] = true;
  }
  return std::nullopt;
}

}  // namespace ludo::sim
