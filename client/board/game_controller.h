// GameController: the local match on the board: a view over the rules' Match (turns, rolls, moves, captures, places)
// with the seats, the turn clock, the send-backs and the way back to the lobby.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "client/board/player.h"
#include "client/board/rules_bridge.h"
#include "client/board/seat_plan.h"
#include "client/common/delayed.h"
#include "client/common/interpolate.h"
#include "client/core/enums.h"
#include "client/platform/event.h"
#include "client/platform/object.h"
#include "client/platform/texture.h"
#include "rules/match.h"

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
  std::vector<Player*> currentPlayers;  // the seats in play, in turn order (the Match's seat order)
  Player* currentTurnPlayer = nullptr;  // kept
  bool breakTurn = false;
  std::optional<Interpolate::Position> posAnim;  // the latest send-back tween
  static inline Event<const std::string&, int, TokenColor> OnPlayerWin;
  std::string secretKey;  // kept
  static inline int turnTIme = 26;
  // The seats the scene gives (the match against the computer); without it the local setup's choices,
  // read on the first frame.
  std::optional<SeatPlan> seatPlan;
  // How the match is left for the home screen: the scene's own way when it gives one (the match against the
  // computer first takes the connection back to the game zone), else loading UserData::homeScene.
  std::function<void()> leave;

  // How the computer seats of this match play (from the first frame on).
  ComputerLevel computerLevel() const { return plan_.level; }
  // The Match the board shows, from the first frame on; null before.
  const rules::Match* match() const { return match_ ? &*match_ : nullptr; }
  // Read from the Match: the index in currentPlayers of the seat whose turn it is (-1 before the
  // first turn), how many seats have finished, whether the match is over.
  int turnPlayerIndex() const { return match_ ? match_->turn_seat() : -1; }
  int winnerCount() const { return match_ ? match_->finished_count() : 0; }
  bool isGameOver() const { return match_ && match_->phase() == rules::Phase::kOver; }

  // The seat's roll: the Match draws its number (the rule against a third six included) when the seat
  // is to roll; nothing otherwise. The panel's sixCount follows the Match's.
  std::optional<int> RollFor(Player& seat);
  // Plays the seat's drawn `number`: the tokens that may move, empty when none can and the Match passed
  // the turn; nothing when the Match has no such roll of the seat.
  std::optional<rules::TokenSet> PlayRoll(const Player& seat, int number);
  // The tokens the Match offers the seat for `number` (empty unless it awaits that seat's choice).
  rules::TokenSet Offer(const Player& seat, int number) const;
  // Continues the match from `board` (colours not in play stay in their yards), the seat with the turn
  // to roll: the Match is made again on it and the tokens are laid out as it says.
  void ResumeFrom(const rules::BoardState& board);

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
  // Seats in play from the seat plan, named and typed, then the first turn drawn.
  void SetUpSeats();
  // Leaves for the home screen (see `leave`).
  void LeaveMatch();
  // Hands the move that just ended to the Match and shows its outcome.
  void CheckMove(Player& mover, bool isIn);
  // Lays every seat's tokens out where the Match has them.
  void ShowMatchBoard();
  // The index of a seat in currentPlayers, or -1.
  int SeatIndexOf(const Player& seat) const;
  // The mover rolls again or the turn passes, once its tokens are quiet.
  void ContinueTurn(Player& mover, bool again);
  void FinishSendBack(Player& mover);

  static inline Weak<GameController> instance_;
  SeatPlan plan_;
  std::optional<rules::Match> match_;
  std::optional<Delayed::Action<>> computerPress_;  // the pending dice press of a computer seat
  int sendBacksRunning_ = 0;
  bool sendBackEarnsRoll_ = false;
};

}  // namespace ludo
