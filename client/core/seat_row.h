// SeatRow: one seat line of the setup screen; shows who plays the seat and dims seats the player count leaves out.
#pragma once

#include "client/core/enums.h"
#include "client/platform/event.h"
#include "client/platform/graphic.h"
#include "client/platform/text.h"

namespace ludo {

class SeatRow : public Component {
 public:
  int seat = 0;
  Text* typeLabel = nullptr;
  Graphic* typeBackground = nullptr;

  void OnEnable() override;
  void OnDisable() override;

 private:
  void ShowType(PlayerType type);
  void ShowUsed(TotalPlayer count);
  SubscriptionId typeBinding_ = 0, countBinding_ = 0;
};

}  // namespace ludo
