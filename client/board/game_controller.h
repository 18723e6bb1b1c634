// GameController: the referee of a local match: seats, who starts, the turn clock, captures, extra turns, the end.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "client/board/player.h"
#include "client/board/rules_bridge.h"
#include "client/common/delayed.h"
#include "client/common/interpolate.h"
#include "client/core/enums.h"
#include "client/platform/event.h"
#include "client/platform/object.h"
#include "client/platform/texture.h"

namespace ludo {

struct DiceSprite {
  int num = 0;
  Sprite dice;
};

class GameController : public Component {
 public:
  static constexpr float kOpeningSeconds = 0.4f;
  static constexpr float kStepSeconds = 0.2f;      // a square walked
  static constexpr float kSendBackSeconds = 0.1f;  // a square walked back after a capture
  static constexpr float kBetweenTurnsSeconds = 0.3f;
  static constexpr float kComputerRollDelay = 2.0f;
  static constexpr float kLobbyDelay = 2.0f;

  static GameController* instance() { return instance_.get(); }

  Node* moveParent = nullptr;  // the layer above the board for moving tokens
  std::vector<DiceSprite> diceSpriteList;
  std::vector<Player*> twoPlayers;      // kept
  std::vector<Player*> fourplayers;     // the board's four seats; opposite seats are two apart
  std::vector<Player*> currentPlayers;  // the seats in play, in turn order
  int turnPlayerIndex = -1;
  Player* currentTurnPlayer = nullptr;  // kept
  bool breakTurn = false;
  std::optional<Interpolate::Position> posAnim;  // the latest send-back tween
  int winnerCount = 0;
  bool isGameOver = false;
  static inline Event<const std::string&, int, TokenColor> OnPlayerWin;
  std::string secretKey;  // kept
  static inline int turnTIme = 26;

  static Node* getMoveParent();
  static const Sprite* GetSprite(int num);
  void OnTurnDistribute(int turnPlayer);
  Routine DistibuteTurn(Player* player_);
  void RestartTurn();
  void OnTurnOver();
  static void ShifTurn();
  static void CheckPlayerOnSamePoint(Player* turnPlayer_, int currentWayPointIndex, bool isIn);
  Routine Anim(std::vector<Node*> points, Tokens* token, Player* turnPlayer_);
  void ComputerCheck(Player* player);
  void OnResetToken(Tokens* playerToken);
  void BackToLobby();
  void LoadLobby();
  static void CallApi(bool isWin);
  Routine OnPlayerWinAPI(std::string username, bool isWinner);
  Routine SendPing();

  // A token is walking or being sent back: the turn clock waits for it (see docs/local-match.md).
  bool MoveUnderway() const;
  // The seat with the turn, or null.
  Player* turnPlayer() const;

  void OnEnable() override;
  void Start() override;
  void OnDisable() override;

  static void ResetClassState();

 private:
  // Seats in play from the user state, named and typed, then the first turn drawn.
  void SetUpSeats();
  void CheckMove(Player& mover, bool isIn);
  // The mover rolls again or the turn passes, once its tokens are quiet.
  void ContinueTurn(Player& mover, bool again);
  void FinishSendBack(Player& mover);

  static inline Weak<GameController> instance_;
  std::optional<Delayed::Action<>> computerPress_;  // the pending dice press of a computer seat
  int sendBacksRunning_ = 0;
  bool sendBackEarnsRoll_ = false;
};

}  // namespace ludo
