// Player: one seat at the board: its colour, path, four tokens and panel, who sits there, and token moves.
#pragma once

#include <string>
#include <vector>

#include "client/board/token_data.h"
#include "client/board/tokens.h"
#include "client/board/waypoint.h"
#include "client/core/enums.h"
#include "client/platform/math.h"
#include "client/platform/particle_effect.h"
#include "client/platform/text.h"

namespace ludo {

class PlayerProfile;

class Player : public Component {
 public:
  std::string key;  // the seat's identity, distinct on a board
  TokenColor color_ = TokenColor::RED;
  Text* tournamentPointText = nullptr;
  Node* tournamentPointsObject = nullptr;
  std::string username_;
  bool isPlayer_ = false;
  int tournamentPoints_ = 0;
  std::string url_;
  std::string nickName_;
  Data tokenData_;
  std::vector<Waypoint*> wayPoints;  // the seat's path: start square first, home square last
  std::vector<Tokens*> tokens;       // four, in token order
  std::vector<Vec3> TokenPlace;      // kept
  Node* tokensParent = nullptr;      // where tokens in the yard are placed
  ParticleEffect* winParticle = nullptr;
  std::vector<Node*> missObject;   // how many missed turns are left
  std::vector<Node*> crossObject;  // shown with them
  PlayerType playerType = PlayerType::Player;
  Node* msgObject = nullptr;
  Node* emoji = nullptr;
  bool isMyturn_ = false;
  PlayerProfile* profile = nullptr;
  bool open_ = false;  // some token is out of the yard
  int totalHomeCount = 0;
  bool isWinner_ = false;
  int rank = 0;  // finishing place, 0 while playing
  Tokens* playableToken = nullptr;
  int diceNum_ = 0;
  std::vector<Waypoint*> movePoints;      // squares of the current move
  Waypoint* playbleTokenPlace = nullptr;  // where the current move ends

  // The show handler: back to the start of a match (no rank, panel and miss marks hidden, tokens in the yard).
  void OnEnable() override;
  // Reports a token's new count; the base seat does nothing.
  virtual void UpdateTokenValue(int tokenValue, int count, const std::string& username);
  // Puts a moving token under the board's moving layer, above every other token.
  virtual void SetMoveParent(Tokens* token_);
  // The capture and turn check after a move.
  virtual void CheckPlayerPoint(bool isIn);

  // Properties.
  const std::string& username() const { return username_; }
  void username(std::string value);
  const std::string& nickName() const { return nickName_; }
  void nickName(std::string value);
  const std::string& url() const { return url_; }
  void url(std::string value);
  int tournamentPoints() const { return tournamentPoints_; }
  void tournamentPoints(int value);
  const Data& tokenData() const { return tokenData_; }
  void tokenData(Data value);
  bool isMyturn() const { return isMyturn_; }
  void isMyturn(bool value);
  bool isWinner() const { return isWinner_; }
  void isWinner(bool value);
  bool open() const { return open_; }
  void open(bool value) { open_ = value; }
  bool isPlayer() const { return isPlayer_; }
  void isPlayer(bool value) { isPlayer_ = value; }
  int diceNum() const { return diceNum_; }
  void diceNum(int value) { diceNum_ = value; }

  void EnableToken();
  void DisableToken();
  void DisableTokenIndicator();
  void OnResetOnTurn();
  void OnResetPlayerToken();
  // Shows min(max(4 - miss_, 0), markers) of the miss markers.
  void HandleMissCount(int miss_);
  // Makes `number` the seat's number and offers the tokens the Match offers for it; one candidate (or a
  // computer seat's choice) is pressed at once.
  void setToken(int number);
  void MoveToken(Tokens* token_, int moveCount);
  void OnFirstOpen(Tokens* token_);
  void OtherMoveFirstToken(Tokens* token_);
  Routine AnimToken(Tokens* token_);
  Player* getPlayerClass() { return this; }
  // Stops every routine of the seat (a move in progress stops where it is).
  void StopCoroutine() { StopAllRoutines(); }

  // A token of this seat is walking along its path (from the move until its check).
  bool isWalking() const { return Routines::IsRunning(walk_); }

 private:
  // Opening without the report and the check; returns the start square.
  Waypoint* OpenOntoStart(Tokens* token_);
  void PressCandidate(Tokens* token_);
  RoutineId walk_ = 0;
};

}  // namespace ludo
