// GameController: seats in play, who starts, the turn routine with its clock, and the way back to the lobby.
#include "client/board/game_controller.h"

#include "client/board/board_colors.h"
#include "client/board/board_events.h"
#include "client/board/on_winner.h"
#include "client/board/player_profile.h"
#include "client/board/server_link.h"
#include "client/common/keep_alive.h"
#include "client/core/user_data.h"
#include "client/platform/engine.h"
#include "client/platform/static_state.h"
#include "client/platform/time.h"
#include "rules/seats.h"

namespace ludo {
namespace {
const bool g_registered = StaticState::Register([] { GameController::ResetClassState(); });
constexpr const char* kTurnRoutine = "DistibuteTurn";
}  // namespace

void GameController::ResetClassState() {
  instance_ = {};
  OnPlayerWin.Clear();
  turnTIme = 26;
}

Node* GameController::getMoveParent() { return instance() ? instance()->moveParent : nullptr; }

const Sprite* GameController::GetSprite(int num) {
  const GameController* controller = instance();
  if (controller == nullptr) return nullptr;
  const Sprite* found = nullptr;
  for (const DiceSprite& face : controller->diceSpriteList)
    if (face.num == num) found = &face.dice;
  return found;
}

void GameController::OnEnable() {
  instance_ = this;
  match_.reset();
  StartRoutine("SendPing", SendPing());
}

void GameController::Start() { SetUpSeats(); }

void GameController::OnDisable() {
  if (computerPress_) computerPress_->CancelAction();
}

void GameController::SetUpSeats() {
  currentPlayers.clear();
  plan_ = seatPlan.value_or(SeatPlan::FromLocalSetup());
  const rules::SeatList seats = rules::SeatList::ForLocalMatch(SeatCount(plan_.totalPlayer), ToRules(plan_.tokenColor));
  for (int i = 0; i < seats.Count(); ++i) {
    for (Player* seat : fourplayers) {
      if (ToRules(seat->color_) != seats.At(i)) continue;
      currentPlayers.push_back(seat);
      break;
    }
  }
  // A board without a seat of some colour cannot show the match.
  if (static_cast<int>(currentPlayers.size()) != seats.Count()) return;
  const auto& names = plan_.names;
  const auto& types = plan_.types;
  for (std::size_t i = 0; i < currentPlayers.size(); ++i) {
    Player* seat = currentPlayers[i];
    // A match started without the setup screen has no names stored; the seats then get its defaults.
    const std::string name = i < names.size() ? names[i] : "Player" + std::to_string(i + 1);
    seat->EnableToken();
    seat->username(name);
    seat->nickName(name);
    seat->playerType = i < types.size() ? types[i] : PlayerType::Player;
    if (seat->profile) seat->profile->ShowSeatType(seat->playerType);
    // A local match counts no missed turns (a turn that runs out passes without a penalty), so its
    // panels show no miss marks.
    for (Node* marker : seat->missObject) marker->SetActive(false);
    for (Node* marker : seat->crossObject) marker->SetActive(false);
  }
  RulesRandom random;
  match_.emplace(rules::Match::WithRandomFirst(seats, random, rules::kLocalCaptureRule));
  OnTurnDistribute(match_->turn_seat());
}

void GameController::OnTurnDistribute(int turnPlayer) {
  if (isGameOver() || turnPlayer < 0 || turnPlayer >= static_cast<int>(currentPlayers.size())) return;
  for (Player* seat : currentPlayers) {
    seat->isMyturn(false);
    if (seat->profile && seat->profile->dice_) seat->profile->dice_->SetActive(false);
  }
  Player* seat = currentPlayers[turnPlayer];
  seat->isMyturn(true);
  BoardEvents::turnGiven.Invoke(*seat);
  StartRoutine(kTurnRoutine, DistibuteTurn(seat));
}

Routine GameController::DistibuteTurn(Player* player_) {
  PlayerProfile* panel = player_->profile;
  if (panel) {
    if (panel->turnImage) panel->turnImage->node()->SetActive(true);
    if (panel->diceButton) panel->diceButton->interactable(true);
    // A computer seat shows its own mark instead: nobody is asked to tap its dice.
    if (player_->playerType != PlayerType::COM)
      for (Node* mark : panel->turnindicator) mark->SetActive(true);
    panel->OnDiceShow();
    panel->ChangeTunImageColor();
  }
  ComputerCheck(player_);
  float t = 1;
  const auto showClock = [&] {
    if (panel) panel->ShowTurnClock(t, static_cast<float>(turnTIme));
  };
  showClock();
  while (t < static_cast<float>(turnTIme)) {
    co_await NextFrame{};
    t += Time::deltaTime();
    showClock();
    if (breakTurn) break;
  }
  if (!breakTurn) {
    if (MoveUnderway()) {
      // The clock never takes the turn from a token already walking: its check decides what follows.
      co_await WaitUntil{[this] { return !MoveUnderway(); }};
    } else {
      match_->TimeOut();
      BoardEvents::turnClockRanOut.Invoke(*player_);
    }
  }
  if (isGameOver()) co_return;
  breakTurn = false;
  if (computerPress_) computerPress_->CancelAction();
  if (panel) {
    panel->StopRoll();  // a roll not yet played is lost
    if (panel->diceButton) panel->diceButton->interactable(false);
    panel->HideTurnClock();
    if (panel->dice_) panel->dice_->SetActive(false);
    for (Node* mark : panel->turnindicator) mark->SetActive(false);
    panel->sixCount = 0;
  }
  player_->OnResetOnTurn();
  co_await WaitForSeconds{kBetweenTurnsSeconds};
  OnTurnOver();
}

void GameController::OnTurnOver() {
  // The Match has passed the turn already (a roll nothing could play, a move, the clock): the board shows
  // the seat it chose, finished seats skipped.
  if (match_) OnTurnDistribute(match_->turn_seat());
}

void GameController::RestartTurn() {
  if (!match_) return;
  Player* seat = currentPlayers[match_->turn_seat()];
  seat->isMyturn(false);
  seat->isMyturn(true);
  StartRoutine(kTurnRoutine, DistibuteTurn(seat));
}

void GameController::ShifTurn() {
  if (GameController* controller = instance()) controller->breakTurn = true;
}

Player* GameController::turnPlayer() const {
  for (Player* seat : currentPlayers)
    if (seat->isMyturn()) return seat;
  return nullptr;
}

bool GameController::MoveUnderway() const {
  if (sendBacksRunning_ > 0) return true;
  for (const Player* seat : currentPlayers)
    if (seat->isWalking()) return true;
  return false;
}

void GameController::ComputerCheck(Player* player) {
  if (player == nullptr || player->playerType != PlayerType::COM) return;
  if (player->profile && player->profile->diceButton) player->profile->diceButton->interactable(false);
  if (computerPress_) computerPress_->CancelAction();
  Weak<PlayerProfile> panel(player->profile);
  // The press rolls only when the seat still has the turn then (OnDiceClick checks it).
  computerPress_ = Delayed::Function(
      [panel] {
        if (panel) panel->OnDiceClick();
      },
      kComputerRollDelay);
}

void GameController::OnResetToken(Tokens* playerToken) {
  playerToken->ResetToken();
  playerToken->currentIndex = 0;
}

void GameController::BackToLobby() { LeaveMatch(); }

void GameController::LeaveMatch() {
  if (leave) return leave();
  if (Engine* engine = Engine::Current())
    engine->LoadScene(UserData::homeScene);  // "Login" after a match without an account
}

void GameController::LoadLobby() {
  if (OnWinner::isGameRunning) StartRoutine("OnPlayerWinAPI", OnPlayerWinAPI(UserData::username, false));
  else BackToLobby();
}

void GameController::CallApi(bool isWin) {
  if (GameController* controller = instance())
    controller->StartRoutine("OnPlayerWinAPI", controller->OnPlayerWinAPI(UserData::username, isWin));
}

Routine GameController::OnPlayerWinAPI(std::string, bool) {
  co_await NextFrame{};
  Weak<GameController> self(this);
  Delayed::Function(
      [self] {
        if (GameController* controller = self.get()) controller->LeaveMatch();
      },
      kLobbyDelay);
}

Routine GameController::SendPing() {
  return PingWhile([] { return ServerLink::IsConnected(); },
                   [] {
                     if (ServerLink::send) ServerLink::send("ping");
                   });
}

}  // namespace ludo
