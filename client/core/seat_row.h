// SeatRow: one seat line of the setup screen: who plays the seat, its colour, and dimmed when the player count leaves
// it out.
#pragma once

#include <functional>

#include "client/core/enums.h"
#include "client/platform/event.h"
#include "client/platform/graphic.h"
#include "client/platform/text.h"

namespace ludo {

class SeatRow : public Component {
 public:
  // The colour a seat plays with the chosen colour and player count (the match's seating).
  using SeatColourOf = std::function<Color(int seat, TokenColor chosen, TotalPlayer count)>;

  int seat = 0;
  Text* typeLabel = nullptr;
  Graphic* typeBackground = nullptr;
  Graphic* colourMark = nullptr;  // painted in the colour this seat will play
  SeatColourOf seatColourOf;

  void OnEnable() override;
  void OnDisable() override;

 private:
  void ShowType(PlayerType type);
  void ShowUsed(TotalPlayer count);
  void ShowColour();
  SubscriptionId typeBinding_ = 0, countBinding_ = 0, colourBinding_ = 0;
};

}  // namespace ludo
