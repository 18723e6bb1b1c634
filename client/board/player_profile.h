// PlayerProfile: a seat's panel beside the board: name, picture, the dice button, the turn picture and marks.
#pragma once

#include <string>
#include <vector>

#include "client/core/enums.h"
#include "client/platform/button.h"
#include "client/platform/image.h"
#include "client/platform/text.h"

namespace ludo {

class Player;

// What the game server answered to a roll, as the panel needs it: the numbers of the tokens that may
// move and whether the number can be played at all.
struct OnlineDiceAnswer {
  std::vector<int> playableToken;
  bool canPlay = false;
};

class PlayerProfile : public Component {
 public:
  static constexpr float kRollSeconds = 0.5f;          // changing faces of a local roll
  static constexpr float kRollPauseSeconds = 0.5f;     // the face stays before the number is used
  static constexpr float kOnlineRollSeconds = 1.0f;    // changing faces of a roll the server made
  static constexpr float kClockWarningSeconds = 5.0f;  // the turn clock warns when this much is left
  static constexpr float kNoMoveSeconds = 1.5f;        // how long "no move" stays on the panel

  Text* usernameText = nullptr;
  Text* amountText = nullptr;
  Image* playerImage = nullptr;
  Button* diceButton = nullptr;
  Player* player = nullptr;
  Image* turnImage = nullptr;        // fills up as the turn time runs, in the seat's colour
  std::vector<Node*> turnindicator;  // "your turn" marks
  Node* dice_ = nullptr;             // shown while the seat has the turn
  Sprite defaultDiceImage;
  int sixCount = 0;      // sixes since the turn last passed to another seat (the Match's count)
  Node* dice = nullptr;  // shown when the seat is put in play
  std::string url_;
  Node* computerMark = nullptr;  // shown on a computer seat's panel instead of the "your turn" marks
  Sprite computerDiceImage;      // a computer seat's turn starts on this plain face: nothing to tap there
  Node* clockWarning = nullptr;  // shown over the picture in the turn clock's last seconds
  Text* secondsLeftText = nullptr;
  Node* noMoveNotice = nullptr;    // shown for a moment when a roll can move nothing
  Image* lastRollImage = nullptr;  // the seat's last roll, seen in the dice slot between its turns

  // The dice press (also a computer seat's roll): rolls when the seat has the turn.
  virtual void OnDiceClick();
  // Passes the turn (to the turn controller).
  virtual void OnShiftTurn();

  const std::string& url() const { return url_; }
  void url(std::string value);
  void OnSoundPlayed();
  void OnDiceAnimStart();
  // The local roll: half a second of changing faces, the Match's number (the rule against a third six
  // applied), then CheckToken.
  Routine DiceAnim();
  // Plays the number the Match drew, or passes the turn when no token can play it.
  void CheckToken(int number);
  void OnDiceShow();
  void ChangeTunImageColor();
  // Online: shows the server's number for the seat that rolled and offers the tokens it named.
  void OnGetDiceNumber(int number, OnlineDiceAnswer answer);
  Routine MutiPlayerDiceAnim(int number, OnlineDiceAnswer answer);
  void OnOtherDiceAnim(int number);
  Routine OtherDiceAnim(int number);

  // Stops a roll still running (the turn ended before its number was used).
  void StopRoll() { StopRoutine("DiceAnim"); }
  // Shows a face on the dice button.
  void ShowFace(int number);
  // The turn clock at `used` of `total` seconds: the ring's fill, and the warning in the last seconds.
  void ShowTurnClock(float used, float total);
  // Hides the ring and its warning when the turn ends.
  void HideTurnClock();
  // Marks the panel as a computer's or a person's seat.
  void ShowSeatType(PlayerType type);
  // Says on the panel, for a moment, that the roll could move nothing.
  void ShowNoMove();

  void OnEnable() override;
  void OnDisable() override;

 private:
  // The picture of a face: the board's own dice faces, or one drawn here.
  static Sprite FaceSprite(int number);
  Routine NoMoveNotice();
  // Random faces, one a frame, for `seconds`.
  Routine ChangingFaces(float seconds);
  // A face for the animation only; the game's random source is kept for numbers that count.
  int AnimationFace();
  SubscriptionId diceBinding_ = 0;
  unsigned faceSeed_ = 0x2545F491u;
  int shownSeconds_ = 0;  // the seconds the clock's warning shows, 0 while it shows none
};

}  // namespace ludo
