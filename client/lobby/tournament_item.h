// TournamentItem: one row of the tournament list: its values and labels, the countdown to its start, the join.
#pragma once

#include <string>
#include <vector>

#include "client/platform/button.h"
#include "client/platform/component.h"
#include "client/platform/object.h"
#include "client/platform/routine.h"
#include "client/platform/text.h"

namespace ludo {

class TournamentItem : public Component {
 public:
  static constexpr const char* kAlreadyJoined = "You are in this tournament";
  static constexpr const char* kInsufficientAmount = "Insufficient Amount";

  std::string name;  // the tournament's key
  int startTimeRemaining = 0;
  int totalWinner = 0;
  std::vector<std::string> joinedPlayers;
  Weak<Button> join;
  Weak<Text> timerText, entryFeeText, totalPlayerText, totalWinningText;
  Weak<Text> nameText;  // the key, for the member to tell the rows apart

  // Setters that also write their labels: "₹" and the fee; the count and " Players"; "₹" and the prizes' sum.
  int entryFee() const { return entryFee_; }
  void entryFee(int value);
  int totalPlayer() const { return totalPlayer_; }
  void totalPlayer(int value);
  const std::vector<int>& winAmount() const { return winAmount_; }
  void winAmount(std::vector<int> value);

  // Refuses a member already registered or short of the fee with a notice; otherwise shows the spinner and
  // sends "JoinTournament" with the key.
  void JoinTournament();

  void OnEnable() override;
  void OnDisable() override;

  // The countdown's text for `whole` seconds: minutes (at least two digits), ":", seconds (two digits).
  static std::string TimerText(int whole);

 private:
  // Counts startTimeRemaining down by the frame time while above one second, writing timerText each frame.
  Routine Timer();

  int entryFee_ = 0, totalPlayer_ = 0;
  std::vector<int> winAmount_;
  ButtonBindings bindings_;
};

}  // namespace ludo
