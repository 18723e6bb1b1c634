// SeatPlan of the local match: the setup screen's choices in the user state.
#include "client/board/seat_plan.h"

#include "client/core/user_data.h"

namespace ludo {

SeatPlan SeatPlan::FromLocalSetup() {
  return SeatPlan{UserData::totalPlayer, UserData::tokenColor, UserData::locaPlayerNames, UserData::localSeatTypes,
                  UserData::computerLevel};
}

}  // namespace ludo
