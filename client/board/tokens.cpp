// Tokens: playability, the press, the way back after a capture and the yard state of one token.
#include "client/board/tokens.h"

#include <cmath>

#include "client/board/board_events.h"
#include "client/board/match_mode.h"
#include "client/board/player.h"
#include "client/board/server_link.h"
#include "client/board/token_nodes.h"
#include "client/platform/graphic.h"
#include "client/platform/static_state.h"
#include "client/platform/time.h"

namespace ludo {
namespace {
const bool g_registered = StaticState::Register([] {
  MatchMode::Reset();
  ServerLink::Reset();
  BoardEvents::Reset();
});
constexpr float kPlayableScale = 1.3f;
}  // namespace

void Tokens::OnOpen(int diceNum_) {
  if (squaresAhead() < diceNum_ || home) return;
  if (tokenIndicator) tokenIndicator->SetActive(true);
  node()->localScale({kPlayableScale, kPlayableScale, kPlayableScale});
  canPlay = true;
}

void Tokens::OnPlayerble() {
  if (player) OnOpen(player->diceNum());
}

void Tokens::OnUserVariableUpdated(const std::shared_ptr<gameclient::User>&, const std::vector<std::string>&) {}

void Tokens::OnTokenClick() {
  if (!canPlay || player == nullptr) return;
  // Reported with the offers as they stood, so that a watcher sees what the player chose from.
  BoardEvents::tokenPressed.Invoke(*player, *this);
  // A press takes every offer of the seat away at once: no other token can be pressed while this
  // one walks, sends a token back or earns another roll.
  player->OnResetOnTurn();
  player->DisableToken();
  if (isOpen) {
    player->MoveToken(this, player->diceNum());
    return;
  }
  player->OnFirstOpen(this);
  isOpen = true;
  player->open(true);
}

void Tokens::OnReset() {
  if (tokenIndicator) tokenIndicator->SetActive(false);
  node()->localScale({1, 1, 1});
}

std::vector<Node*> Tokens::ResetPosition() {
  isSafe = false;
  isOpen = false;
  return reversePoints;
}

void Tokens::ResetToken() {
  wayPoints = player->wayPoints;
  reversePoints.clear();
  reversePoints.push_back(startPoition);
  LiftToken(node(), player->tokensParent);
  if (!player->wayPoints.empty()) currentWaypointNum = player->wayPoints.front()->place;
  isSafe = false;
  isOpen = MatchMode::isTournament;
  player->OnResetPlayerToken();
}

void Tokens::MakeInteractable(bool isInteractable) {
  if (tokenButton == nullptr) return;
  tokenButton->interactable(isInteractable);
  if (auto* picture = tokenButton->node()->GetComponent<Graphic>()) picture->raycastTarget(isInteractable);
}

void Tokens::MoveotherToken(int tokenId, int moveCount) {
  if (tokenId == tokenValue && player) player->MoveToken(this, moveCount);
}

void Tokens::OnEnable() {
  if (tokenButton) clickBinding_ = tokenButton->AddListener([this] { OnTokenClick(); });
  variablesBinding_ = ServerLink::userVariableUpdated.Subscribe(
      [this](const std::shared_ptr<gameclient::User>& user, const std::vector<std::string>& names) {
        OnUserVariableUpdated(user, names);
      });
  tokenParent = node()->parent();
  home = false;
}

void Tokens::OnDisable() {
  if (tokenButton) tokenButton->RemoveListener(clickBinding_);
  ServerLink::userVariableUpdated.Unsubscribe(variablesBinding_);
}

void Tokens::Update() {
  // The highlight of a playable token breathes so that the choice is easy to see.
  if (tokenIndicator == nullptr || !tokenIndicator->activeSelf()) return;
  pulse_ += Time::deltaTime();
  const float k = 1.f + 0.08f * std::sin(pulse_ * 7.f);
  tokenIndicator->localScale({k, k, 1});
}

}  // namespace ludo
