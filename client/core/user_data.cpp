// UserData start-up values and their reset for test fixtures.
#include "client/core/user_data.h"

namespace ludo {

void UserData::Reset() {
  userId.reset();
  name.reset();
  username.clear();
  amount = 0;
  email.reset();
  avatar.reset();
  userType.clear();
  tokenColor = TokenColor::RED;
  totalPlayer = TotalPlayer::TWO;
  roomToJoin.reset();
  isLocal = false;
  isCom = false;
  fromOnline = false;
  playerAvatar = Sprite{};
  userdetail.reset();
  enableNotch = false;
  locaPlayerNames.clear();
  homeScene = "Lobby";
  localSeatTypes.assign(4, PlayerType::Player);
  computerLevel = ComputerLevel::Random;
  // The API key is configuration, not user state: it keeps the value the app set from its settings.
  token_.clear();
}

}  // namespace ludo
