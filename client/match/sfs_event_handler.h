// SFSEventHandler: keeps the online board in step with the server: seats, tokens, turns, rolls, misses, captures, chat.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "client/board/player.h"
#include "client/common/interpolate.h"
#include "client/match/player_wait_item_list.h"
#include "client/net/sfs.h"
#include "client/platform/text.h"

namespace ludo {

struct LoadPlayer {
  int seatIndex = 0;  // addresses the seat and its waiting-room entry
  bool isSeated = false;
  Player* player = nullptr;
};

class SFSEventHandler : public Component {
 public:
  static constexpr float kWalkBackStepSeconds = 0.01f;
  static constexpr double kTurnSoundAfterSeconds = 14;

  std::vector<LoadPlayer> fourPlayers;  // the four seats in board order
  std::vector<LoadPlayer> players;      // the seats in use, chosen on the first information
  std::vector<PlayerWaitItemList*> waitPlayers;  // by seat index
  Node* playerWaitScreen = nullptr;
  Node* moveParent = nullptr;
  std::optional<Interpolate::Position> posAnim;  // the latest step of a walk back
  std::vector<std::string> messages;             // quick chat texts by number
  std::vector<Sprite> emoji;                     // emoji pictures by number
  Node* privateTableObject = nullptr;
  Text* privateTableCodeText = nullptr;
  bool isSet = false;
  std::string currentPlayerTurn;
  // The local member tapped the dice and the server's roll has not come back yet: a turn report that
  // crossed the request on the way does not offer the dice again.
  bool rollRequested = false;

  static SFSEventHandler* instance() { return instance_.get(); }
  static Node* getMoveParent();
  // The capture check of the move a token of `turnPlayer` just made (to place `currentWayPointIndex`).
  static void OnOtherAtSamePoint(Player* turnPlayer, int currentWayPointIndex, bool isIn);
  // Ends the local member's turn ("turnOver"); another member's name changes nothing.
  void ShifTurn(const std::string& username);
  // Leaves the room and goes to the lobby, also when leaving fails.
  void OnLoadLobby();
  // Shows a quick chat message or emoji at the sender's seat.
  void OnPublicMsg(const std::string& sender, const std::string& msg, const RoomPtr& room);

  // The announcements of the match controller.
  void OnInfo();
  void OnTurn();
  void OnDice();
  void OnMissCount();

  void OnEnable() override;
  void OnDisable() override;

  static void ResetClassState() { instance_ = {}; }

 private:
  void PlaceOnSeat(int seatIndex, const std::string& name, const std::string& tokenJson, const std::string& nickName,
                   bool isPlayer, int points);
  void UpdateSeatOf(const std::string& name, const std::string& tokenJson, int missCount, int points);
  // The first seat in use carrying this (non-empty) name, or null.
  Player* SeatOf(const std::string& name) const;
  void StopTurnDisplays();
  void Capture(Player* turnPlayer, Player* owner, Tokens* token);
  Routine WalkBack(std::vector<Node*> points, Tokens* token, Player* capturer);

  static inline Weak<SFSEventHandler> instance_;
  std::vector<SubscriptionId> bindings_;
  SubscriptionId chatBinding_ = 0;
};

}  // namespace ludo
