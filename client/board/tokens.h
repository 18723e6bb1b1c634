// Tokens: one token of a seat: its yard spot, the squares ahead and behind it, playability and its press.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "client/board/waypoint.h"
#include "client/common/interpolate.h"
#include "client/gameclient/game_client_types.h"
#include "client/platform/button.h"
#include "client/platform/event.h"
#include "client/platform/node.h"

namespace ludo {

class Player;

class Tokens : public Component {
 public:
  bool home = false;     // the token has reached its home square
  int tokenValue = 0;    // the token's number within its seat
  bool isSafe = false;   // the square it stands on is safe
  bool isOpen = false;   // it has left the yard
  bool canPlay = false;  // it may move with the current dice number
  int currentIndex = 0;  // squares of the path used: 1 on the start square, k on the k-th
  Button* tokenButton = nullptr;
  Node* startPoition = nullptr;  // the yard spot
  Node* tokenParent = nullptr;   // the container it had when shown (kept)
  int currentWaypointNum = 0;    // the place of the square it stands on
  Node* tokenIndicator = nullptr;
  Player* player = nullptr;
  std::vector<Waypoint*> wayPoints;              // squares still ahead, the next one first
  std::vector<Node*> reversePoints;              // the yard spot, then every square passed, in the order passed
  std::optional<Interpolate::Position> posAnim;  // kept

  // Marks the token playable for `diceNum_` when it can move that far.
  void OnOpen(int diceNum_);
  // Called with another user's changed variables; the base token does nothing.
  virtual void OnUserVariableUpdated(const std::shared_ptr<gameclient::User>& user_,
                                     const std::vector<std::string>& userVariable);
  // The press: ignored unless playable; moves an open token by the seat's number or opens it.
  virtual void OnTokenClick();
  // OnOpen with the seat's current dice number.
  virtual void OnPlayerble();

  // Hides the highlight and sets the scale back to 1.
  void OnReset();
  // The first step of a capture: not safe, not open; returns the way back (reversePoints).
  std::vector<Node*> ResetPosition();
  // Back to the yard state (the caller has brought the token to its yard spot).
  void ResetToken();
  void MakeInteractable(bool isInteractable);
  // Asks the seat to move this token when `tokenId` is its number.
  void MoveotherToken(int tokenId, int moveCount);

  // Squares of the path still ahead (the whole path in the yard, none at home).
  int squaresAhead() const { return static_cast<int>(wayPoints.size()); }

  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  SubscriptionId clickBinding_ = 0;
  SubscriptionId variablesBinding_ = 0;
  float pulse_ = 0;
};

}  // namespace ludo
