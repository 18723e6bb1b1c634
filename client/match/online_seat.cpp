// The online token, seat and dice panel: announcing and replaying moves, reporting positions and turns.
#include "client/match/online_seat.h"

#include <algorithm>

#include "client/board/token_nodes.h"
#include "client/core/user_data.h"
#include "client/match/match_reports.h"
#include "client/match/sfs_event_handler.h"
#include "client/match/sfs_game.h"
#include "client/net/sfs.h"
#include "client/platform/log.h"
#include "protocol/match_names.h"

namespace ludo {
namespace {
namespace match = protocol::match;
namespace var = protocol::match::var;

bool Holds(const std::vector<std::string>& names, const char* name) {
  return std::find(names.begin(), names.end(), name) != names.end();
}
}  // namespace

bool Tokens_Multiplayer::Walk(int steps) {
  if (player == nullptr || steps <= 0 || steps > squaresAhead()) return false;
  // The server may move on faster than the board animates (a six and the next move of the same member):
  // the walk still running ends on its square at once.
  if (player->isWalking() && player->playableToken && player->playbleTokenPlace) {
    Tokens* walking = player->playableToken;
    player->StopCoroutine();
    SetTokenOn(walking->node(), player->playbleTokenPlace->node());
  }
  player->MoveToken(this, steps);
  isOpen = true;
  player->open(true);
  // Captures are decided on the board as this move leaves it, in the order the server applied the moves;
  // checked when the walk ends, a later move of another seat (already on the board, still walking) would
  // count too.
  SFSEventHandler::OnOtherAtSamePoint(player, currentWaypointNum, home);
  return true;
}

void Tokens_Multiplayer::OnUserVariableUpdated(const std::shared_ptr<gameclient::User>& user_,
                                               const std::vector<std::string>& userVariable) {
  if (!user_ || player == nullptr || SFSGame::isPause) return;
  if (!Holds(userVariable, var::kUser) || !Holds(userVariable, var::kToken)) return;
  const protocol::Value* moverValue = user_->GetVariable(var::kUser);
  const protocol::Value* numberValue = user_->GetVariable(var::kToken);
  const auto* mover = moverValue ? std::get_if<std::string>(moverValue) : nullptr;
  const auto* number = numberValue ? std::get_if<std::int32_t>(numberValue) : nullptr;
  if (mover == nullptr || number == nullptr || *number != tokenValue) return;
  // Nobody moves another member's token: the announcement must name the user who wrote it.
  if (*mover != user_->name || *mover == UserData::username || player->username() != *mover) return;
  const auto steps = StepsOf(*user_, *number);
  if (!steps) return;
  if (!Walk(*steps)) Log("announced move of " + *mover + " token " + std::to_string(*number) + " by " +
                         std::to_string(*steps) + " cannot happen here; waiting for the server's information");
  if (player->profile)
    for (Node* mark : player->profile->turnindicator)
      if (mark->activeSelf()) mark->SetActive(false);
  player->DisableTokenIndicator();
}

void Tokens_Multiplayer::OnTokenClick() {
  if (!canPlay || player == nullptr) return;
  const UserPtr me = SFS::user();
  const auto steps = me ? StepsOf(*me, tokenValue) : std::nullopt;
  // Without a positive step count from the server there is nothing to announce: the offer stays.
  if (!steps || *steps <= 0) return;
  player->OnResetOnTurn();
  player->DisableToken();
  MoveToken(tokenValue, player->username());
  if (Walk(*steps)) return;
  // The server's count does not fit this board: the turn ends as for a roll that moves nothing, and
  // the server's information brings the board back in step.
  Log("own move of token " + std::to_string(tokenValue) + " by " + std::to_string(*steps) + " cannot happen here");
  if (player->profile) player->profile->OnShiftTurn();
  SFS::SendExtensionRequest(match::kGetInfo, protocol::ParamObject{}, SFS::currentRoom());
}

void Tokens_Multiplayer::OnPlayerble() {
  if (Node* container = node()->parent()) node()->SetSiblingIndex(container->childCount() - 1);
  if (tokenIndicator) tokenIndicator->SetActive(true);
  node()->localScale({kPlayableScale, kPlayableScale, kPlayableScale});
  canPlay = true;
}

void Tokens_Multiplayer::MoveToken(int tokenValue_, const std::string& username) {
  if (username == UserData::username) AnnounceMove(tokenValue_, username);
}

void Player_Multiplayer::UpdateTokenValue(int tokenValue, int count, const std::string& username) {
  ReportPosition(tokenValue, count, username);
}

void Player_Multiplayer::SetMoveParent(Tokens* token_) { LiftToken(token_->node(), SFSEventHandler::getMoveParent()); }

// The capture check ran when the move was made (Tokens_Multiplayer::Walk); the end of the walk adds nothing.
void Player_Multiplayer::CheckPlayerPoint(bool) {}

void PlayerProfile_Multiplayer::OnDiceClick() {
  if (player == nullptr || !player->isMyturn()) return;
  for (Node* mark : turnindicator)
    if (mark->activeSelf()) mark->SetActive(false);
  if (diceButton) diceButton->interactable(false);
  player->isMyturn(false);  // one roll a turn: the next is offered by the server's next turn report
  if (SFSEventHandler* handler = SFSEventHandler::instance()) handler->rollRequested = true;
  GetDiceNumber();
}

void PlayerProfile_Multiplayer::OnShiftTurn() {
  if (player) ReportTurnOver(player->username());
}

void PlayerProfile_Multiplayer::GetDiceNumber() {
  SFS::SendExtensionRequest(match::kDiceNumber, protocol::ParamObject{}, SFS::currentRoom());
}

}  // namespace ludo
