// The local-match setup screen: colour, player count, seat names, who plays each seat and how the computer
// plays; start loads "Main".
#pragma once

#include <string>
#include <vector>

#include "client/core/enums.h"
#include "client/platform/button.h"
#include "client/platform/event.h"
#include "client/platform/input_field.h"
#include "client/platform/object.h"
#include "client/platform/routine.h"

namespace ludo {

class PlayerLocalPreference : public Component {
 public:
  // The answer record of the quick join; nothing fills it.
  struct LoadGameLogin {
    bool success = false;
    std::string message;
    std::string pool;
  };

  // The setup screen shown most recently, or null (also once it has been destroyed).
  static PlayerLocalPreference* instance() { return instance_.get(); }

  Button* savebutton = nullptr;
  TokenColor color_ = TokenColor::RED;
  TotalPlayer player_ = TotalPlayer::TWO;
  std::vector<InputField*> playerName;
  // One button per seat that switches it between a person and the computer, with its label.
  std::vector<Button*> seatTypeButtons;
  std::vector<PlayerType> seatTypes_{PlayerType::Player, PlayerType::Player, PlayerType::Player, PlayerType::Player};
  // One button per computer level, in the order of ComputerLevel.
  std::vector<Button*> levelButtons;
  ComputerLevel level_ = ComputerLevel::Random;

  static inline Event<TokenColor> OnColorSet;
  static inline Event<TotalPlayer> OnPlayerSet;
  // Fired when a seat's player type changes, with the seat and its new type.
  static inline Event<int, PlayerType> OnSeatTypeSet;
  // Fired when the computer level shown changes.
  static inline Event<ComputerLevel> OnLevelSet;

  // The computer level of the last match started from the setup screen (kept in the preferences);
  // before any, the user state's default.
  static ComputerLevel RememberedLevel();

  static void OnTokenColorSelect(TokenColor color);
  static void OnPlayerSelect(TotalPlayer player);
  void OnPlayerType(TotalPlayer player) { player_ = player; }
  void OnSeatTypeToggle(int seat);
  void OnLevelSelect(ComputerLevel level);
  void OnSave();
  void OnGetRoom() { Logingame("2"); }
  // The quick join is not wired to the game server; it only keeps the pool name.
  void Logingame(const std::string& pool) { pool_ = pool; }
  const std::string& pool() const { return pool_; }
  Routine CanJoinGame(std::string username);

  void OnEnable() override;
  void Update() override;
  void OnDisable() override;

  static void ResetClassState();

 private:
  // The choices of the last match started here are kept in the preferences and shown again.
  void RestoreChoices();
  void RememberChoices() const;
  static inline Weak<PlayerLocalPreference> instance_;
  SubscriptionId saveBinding_ = 0;
  std::vector<SubscriptionId> seatBindings_;
  std::vector<SubscriptionId> levelBindings_;
  bool announcePending_ = false;
  std::string pool_;
};

// One colour button of the setup screen with its "selected" mark.
class TokenSelection : public Component {
 public:
  TokenColor color_ = TokenColor::RED;
  Button* tokenButton = nullptr;
  Node* indicator = nullptr;

  void OnSelect() { PlayerLocalPreference::OnTokenColorSelect(color_); }
  void OnTokenSelect(TokenColor color);
  void OnEnable() override;
  void OnDisable() override;

 private:
  SubscriptionId buttonBinding_ = 0, eventBinding_ = 0;
};

// One player-count button of the setup screen with its "selected" mark.
class TotalPlayerItemList : public Component {
 public:
  Button* button = nullptr;
  TotalPlayer player_ = TotalPlayer::TWO;
  Node* indicator = nullptr;

  void OnSelect() { PlayerLocalPreference::OnPlayerSelect(player_); }
  void OnSet(TotalPlayer player);
  void OnEnable() override;
  void OnDisable() override;

 private:
  SubscriptionId buttonBinding_ = 0, eventBinding_ = 0;
};

// The marks of the computer-level buttons: the mark of the level shown is on.
class ComputerLevelMarks : public Component {
 public:
  std::vector<Node*> indicators;  // in the order of ComputerLevel

  void OnEnable() override;
  void OnDisable() override;

 private:
  SubscriptionId binding_ = 0;
};

}  // namespace ludo
