// TournamentItem: the row's labels, its countdown routine and the join with its two refusals.
#include "client/lobby/tournament_item.h"

#include <algorithm>
#include <cstdio>
#include <numeric>

#include "client/core/user_data.h"
#include "client/lobby/loader.h"
#include "client/lobby/message_manager.h"
#include "client/lobby/tournament.h"
#include "client/platform/time.h"

namespace ludo {

namespace {
constexpr const char* kRupee = "\xE2\x82\xB9";

void Write(const Weak<Text>& label, std::string text) {
  if (Text* t = label.get()) t->text(std::move(text));
}
}  // namespace

void TournamentItem::entryFee(int value) {
  entryFee_ = value;
  Write(entryFeeText, kRupee + std::to_string(value));
}

void TournamentItem::totalPlayer(int value) {
  totalPlayer_ = value;
  Write(totalPlayerText, std::to_string(value) + " Players");
}

void TournamentItem::winAmount(std::vector<int> value) {
  winAmount_ = std::move(value);
  // The 0LL start makes the addition run in long long: two prizes of 1,500,000,000 give
  // 3,000,000,000, which an int could not hold. No prizes give 0.
  const long long sum = std::accumulate(winAmount_.begin(), winAmount_.end(), 0LL);
  Write(totalWinningText, kRupee + std::to_string(sum));
}

void TournamentItem::OnEnable() {
  bindings_.Bind(join.get(), [this] { JoinTournament(); });
  // Timer copies startTimeRemaining once when it starts, so the value must be set before the row
  // is activated, as Tournament::AddRow does.
  StartRoutine("Timer", Timer());
}

void TournamentItem::OnDisable() { bindings_.Clear(); }

std::string TournamentItem::TimerText(int whole) {
  char text[24];
  std::snprintf(text, sizeof text, "%02d:%02d", whole / 60, whole % 60);
  return text;
}

Routine TournamentItem::Timer() {
  double t = startTimeRemaining;
  while (t > 1.0) {
    t -= Time::deltaTime();
    // The cast drops the fraction, so 65.9 seconds reads 01:05. A start of one second or less
    // never enters the loop and leaves the label untouched.
    Write(timerText, TimerText(static_cast<int>(t)));
    co_await NextFrame{};
  }
}

void TournamentItem::JoinTournament() {
  if (std::find(joinedPlayers.begin(), joinedPlayers.end(), UserData::username) != joinedPlayers.end())
    return MessageManager::Show(kAlreadyJoined);
  // Without user details the balance counts as 0, so any positive fee is refused; a balance equal
  // to the fee passes.
  const int amount = UserData::userdetail ? UserData::userdetail->amount : 0;
  if (amount < entryFee_) return MessageManager::Show(kInsufficientAmount);
  // The spinner must be up before the send, because SendJoin's failure callback shows its notice
  // only while the spinner is showing.
  Loader::Show();
  Tournament::SendJoin(name);
}

}  // namespace ludo
