// OnWinner: the result popup listing the finishers with their places, and one line of it (WinnerItemList).
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "client/core/enums.h"
#include "client/platform/button.h"
#include "client/platform/image.h"
#include "client/platform/particle_effect.h"
#include "client/platform/text.h"

namespace ludo {

class Player;

class WinnerItemList : public Component {
 public:
  Text* usernameText = nullptr;
  Text* winnerText = nullptr;  // kept
  Image* tokenColorImage = nullptr;
  Text* winPlaceText = nullptr;
  std::string username_;
  int winPlace_ = 0;
  TokenColor tokenColor_ = TokenColor::RED;

  const std::string& username() const { return username_; }
  void username(std::string value);
  int winPlace() const { return winPlace_; }
  void winPlace(int value);
  TokenColor tokenColor() const { return tokenColor_; }
  // Also paints tokenColorImage in the seat's colour.
  void tokenColor(TokenColor value);
};

// The online match's result, entry by entry: names, places and colours (the online screen maps the
// server's colour indices to colours with the lobby's colour table before it hands them over).
struct WinData {
  std::vector<std::string> username;
  std::vector<int> winnerCount;
  std::vector<TokenColor> color;
};

class OnWinner : public Component {
 public:
  // Builds one result line (carrying a WinnerItemList) under the given container, hidden.
  std::function<Node*(Node* parent)> lineTemplate;
  Node* parent = nullptr;  // the lines' container; its first child is never removed
  Node* winPopup = nullptr;
  Button* menuButton = nullptr;
  std::vector<ParticleEffect*> system;
  static inline bool isGameRunning = false;  // a match is on the board and its result is not shown yet
  std::vector<Player*> players;              // all four seats, in seat order
  Image* youWinTextImage = nullptr;
  Sprite youWin, youLoose;
  bool isMeWin = true;  // kept

  // The local result, shown when the last finisher but one has finished.
  void OnPlayerWin(const std::string& userName, int winnerCount, TokenColor color_);
  // The online result; the online match screen calls it with the server's win data.
  void OnSFSWin(const WinData& data);
  void OnGameWinnerDeclare();
  // The menu button: leaves the room and goes back to "Lobby".
  void OnBackToLobby();
  static int getTotalPlayer(TotalPlayer player) { return player == TotalPlayer::FOUR ? 4 : 2; }

  void OnEnable() override;
  void OnDisable() override;

  static void ResetClassState() { isGameRunning = false; }

 private:
  // A shown line under `parent`.
  void AddLine(const std::string& name, int place, TokenColor color);
  SubscriptionId winBinding_ = 0;
  SubscriptionId menuBinding_ = 0;
};

}  // namespace ludo
