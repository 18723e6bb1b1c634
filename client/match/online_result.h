// OnlineResult: hands the server's "winner" record to the board's result popup, with each member's colour.
#pragma once

#include <vector>

#include "client/board/on_winner.h"
#include "client/board/player.h"

namespace ludo {

class OnlineResult : public Component {
 public:
  OnWinner* result = nullptr;
  std::vector<Player*> seats;  // the board's seats

  // The win data of the last "winner": a member's colour is that of the seat carrying the name; a name no
  // seat carries (a member who left) takes the colour of the server's index, red when it names none.
  WinData Data() const;

  void OnEnable() override;
  void OnDisable() override;

 private:
  SubscriptionId binding_ = 0;
};

}  // namespace ludo
