// The bot's copy of the match, kept in step with the server's rolls and the moves it announces.
#include "tools/ludo-bot/match_mirror.h"

#include <algorithm>

#include "rules/dice.h"

namespace ludo::bot {

namespace {
// Gives the face the server rolled to rules::Match's draw, so the copy settles the roll by the same rules.
class ServerRoll final : public rules::RandomSource {
 public:
  explicit ServerRoll(int face) : face_(face) {}
  int UniformBelow(int bound) override { return std::min(face_ - 1, bound - 1); }

 private:
  int face_;
};
}  // namespace

void MatchMirror::Seat(std::vector<MirrorSeat> seats, const rules::BoardState& board) {
  seats_ = std::move(seats);
  board_ = board;
  match_.reset();
  RestartAt(0);
}

int MatchMirror::SeatIndexOf(const std::string& name) const {
  for (std::size_t i = 0; i < seats_.size(); ++i)
    if (seats_[i].name == name) return static_cast<int>(i);
  return -1;
}

const MirrorSeat* MatchMirror::SeatOf(const std::string& name) const {
  const int i = SeatIndexOf(name);
  return i < 0 ? nullptr : &seats_[static_cast<std::size_t>(i)];
}

const MirrorSeat* MatchMirror::SeatOf(rules::Color color) const {
  for (const auto& s : seats_)
    if (s.color == color) return &s;
  return nullptr;
}

void MatchMirror::RestartAt(int seat) {
  std::vector<rules::Color> colors;
  for (const auto& s : seats_) colors.push_back(s.color);
  const auto list = rules::SeatList::Of(colors);
  if (match_) board_ = match_->board();
  if (list) match_.emplace(*list, seat, board_, rules::kOnlineCaptureRule);
  else match_.reset();
}

std::optional<rules::TokenSet> MatchMirror::Rolled(const std::string& name, int number) {
  const int seat = SeatIndexOf(name);
  if (seat < 0 || !match_ || number < 1 || number > rules::kDieFaces) return std::nullopt;
  if (match_->phase() != rules::Phase::kAwaitRoll || match_->turn_seat() != seat) RestartAt(seat);
  ServerRoll roll(number);
  // A third six the copy counted but the server did not (a turn the copy missed): the turn starts anew.
  if (match_->DrawRoll(roll) != number) {
    RestartAt(seat);
    (void)match_->DrawRoll(roll);
  }
  last_roller_ = name;
  last_roll_ = number;
  const auto outcome = match_->PlayRoll();
  board_ = match_->board();
  return outcome ? std::optional(outcome->legal) : std::nullopt;
}

std::optional<rules::ChoiceOutcome> MatchMirror::Moved(const std::string& name, int token) {
  const int seat = SeatIndexOf(name);
  if (seat < 0 || !match_) return std::nullopt;
  if ((match_->phase() != rules::Phase::kAwaitChoice || match_->turn_seat() != seat) && name == last_roller_) {
    RestartAt(seat);
    ServerRoll roll(last_roll_);
    if (match_->DrawRoll(roll) == last_roll_) (void)match_->PlayRoll();
  }
  auto outcome = match_->Choose(token);
  board_ = match_->board();
  if (outcome) last_roller_.clear();  // a roll plays once
  return outcome;
}

void MatchMirror::Missed(const std::string& name) {
  const int seat = SeatIndexOf(name);
  if (match_ && seat >= 0 && match_->turn_seat() == seat) match_->TimeOut();
}

}  // namespace ludo::bot
