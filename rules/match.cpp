// The whole-match state machine: whose turn, roll, legal tokens, choice, extra roll or pass, places, end.
#include "rules/match.h"

#include "rules/dice.h"

namespace ludo::rules {

// Runs a match as a phase machine: a drawn roll waits in number_ until PlayRoll uses it, a
// playable one leaves its tokens in legal_, and Choose applies one of them. These three steps
// check phase_ first and return nothing when called out of order. While the match goes on, a turn
// ends through PassTurn, which clears the roll, sixes and tokens together.
Match::Match(SeatList seats, int first_seat, const BoardState& board, CaptureRule capture_rule)
    : seats_(seats), board_(board), turn_seat_(static_cast<std::uint8_t>(first_seat)), capture_rule_(capture_rule) {}

Match Match::WithRandomFirst(SeatList seats, RandomSource& random, CaptureRule capture_rule) {
  const int first = random.UniformBelow(seats.Count());
  return Match(seats, first, {}, capture_rule);
}

std::optional<int> Match::DrawRoll(RandomSource& random) {
  if (phase_ != Phase::kAwaitRoll) return std::nullopt;
  int sixes = sixes_;
  number_ = static_cast<std::uint8_t>(RollDie(sixes, random));
  sixes_ = static_cast<std::uint8_t>(sixes);
  phase_ = Phase::kRolled;
  return number_;
}

std::optional<RollOutcome> Match::PlayRoll() {
  if (phase_ != Phase::kRolled) return std::nullopt;
  RollOutcome outcome;
  // Copied before PassTurn can zero number_, so the caller still learns which roll could not be
  // played.
  outcome.number = number_;
  outcome.legal = LegalTokens(board_, turn_color(), number_);
  if (outcome.legal.Empty()) {
    PassTurn();
    outcome.next = NextTurn::kNextSeat;
    return outcome;
  }
  legal_ = outcome.legal;
  phase_ = Phase::kAwaitChoice;
  return outcome;
}

std::optional<ChoiceOutcome> Match::Choose(int token) {
  if (phase_ != Phase::kAwaitChoice || token < 0 || token >= kTokensPerSeat || !legal_.Contains(token)) {
    return std::nullopt;
  }
  // The move is applied before number_ is cleared and before NextSeatAfter can change whose colour
  // turn_color() gives.
  ChoiceOutcome outcome{ApplyMove(board_, turn_color(), token, number_, capture_rule_)};
  legal_ = TokenSet{};
  number_ = 0;
  outcome.next = NextSeatAfter(outcome.move);
  return outcome;
}

NextTurn Match::NextSeatAfter(const MoveOutcome& move) {
  if (move.seat_finished) {
    // Ranks start at 1 because 0 means still playing. With four seats the third finisher makes
    // finished_ 3, which ends the match.
    ranks_[turn_seat_] = ++finished_;
    if (finished_ >= seats_.Count() - 1) {
      phase_ = Phase::kOver;
      return NextTurn::kMatchOver;
    }
  }
  // sixes_ is left as it is, so the next DrawRoll continues the count of this turn.
  if (move.extra_roll) {
    phase_ = Phase::kAwaitRoll;
    return NextTurn::kSameSeat;
  }
  PassTurn();
  return NextTurn::kNextSeat;
}

bool Match::TimeOut() {
  if (phase_ == Phase::kOver) return false;
  PassTurn();
  return true;
}

void Match::PassTurn() {
  number_ = 0;
  sixes_ = 0;
  legal_ = TokenSet{};
  phase_ = Phase::kAwaitRoll;
  // The match is over before every other seat has finished, so an unfinished seat exists.
  do {
    turn_seat_ = static_cast<std::uint8_t>(turn_seat_ + 1 == seats_.Count() ? 0 : turn_seat_ + 1);
  } while (ranks_[turn_seat_] != 0);
}

std::array<int, kMaxSeats> Match::Places() const {
  std::array<int, kMaxSeats> places{};
  // An unranked seat gets finished_ + 1: after three finishers of four, that is 4. Entries past
  // Count() stay 0.
  for (int seat = 0; seat < seats_.Count(); ++seat) places[seat] = ranks_[seat] != 0 ? ranks_[seat] : finished_ + 1;
  return places;
}

}  // namespace ludo::rules
