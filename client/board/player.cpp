// Player: the seat's show handler, its properties, token offers, opening, moving, walking and restoring positions.
#include "client/board/player.h"

#include <algorithm>
#include <string>

#include "client/board/game_controller.h"
#include "client/board/ludo_ai.h"
#include "client/board/match_mode.h"
#include "client/board/player_profile.h"
#include "client/board/token_nodes.h"
#include "client/common/audio_player.h"
#include "client/common/delayed.h"
#include "client/common/interpolate.h"
#include "client/common/remote_image.h"
#include "client/platform/log.h"
#include "rules/board.h"

namespace ludo {

// A token's place is kept in parallel: currentIndex counts the squares taken, wayPoints holds the
// squares still ahead and reversePoints the nodes passed, yard first. setToken takes the legal
// tokens from the controller and presses one itself when the seat is a computer's or only one
// candidate is left. MoveToken changes the token's state at once and then starts AnimToken, which
// shows the walk and ends in the capture and turn check. OnEnable has to run before any move,
// since it hands the tokens their paths.
void Player::OnEnable() {
  rank = 0;
  for (Node* marker : missObject) marker->SetActive(false);
  if (profile) profile->node()->SetActive(false);
  for (Tokens* token : tokens) {
    token->wayPoints = wayPoints;
    token->reversePoints.clear();
    // Room for a whole walk, so that moves never allocate.
    token->reversePoints.reserve(wayPoints.size() + 1);
    // The yard place is entry 0, so the square reached at count n belongs at entry n.
    token->reversePoints.push_back(token->startPoition);
  }
  movePoints.reserve(rules::kPathLength);
  totalHomeCount = 0;
}

void Player::UpdateTokenValue(int, int, const std::string&) {}

void Player::SetMoveParent(Tokens* token_) { LiftToken(token_->node(), GameController::getMoveParent()); }

void Player::CheckPlayerPoint(bool isIn) {
  // Without a playable token the check is made for place 0.
  GameController::CheckPlayerOnSamePoint(this, playableToken ? playableToken->currentWaypointNum : 0, isIn);
}

void Player::username(std::string value) {
  username_ = std::move(value);
  if (profile) profile->node()->SetActive(true);
  for (Node* marker : missObject) marker->SetActive(true);
  for (Node* marker : crossObject) marker->SetActive(true);
}

void Player::nickName(std::string value) {
  nickName_ = std::move(value);
  if (profile && profile->usernameText) profile->usernameText->text(nickName_);
}

void Player::url(std::string value) {
  url_ = std::move(value);
  if (!url_.empty() && profile && profile->playerImage) DownloadImage::ToUIImage(url_, profile->playerImage);
}

void Player::tournamentPoints(int value) {
  tournamentPoints_ = value;
  if (tournamentPointText) tournamentPointText->text(std::to_string(value));
  if (tournamentPointsObject) tournamentPointsObject->SetActive(MatchMode::isTournament);
}

void Player::isMyturn(bool value) {
  isMyturn_ = value;
  // Losing the turn leaves the dice picture alone; only gaining it puts the waiting picture back.
  if (!value || profile == nullptr || profile->diceButton == nullptr) return;
  const bool plain = playerType == PlayerType::COM && profile->computerDiceImage;
  if (auto* picture = profile->diceButton->node()->GetComponent<Image>())
    picture->sprite(plain ? profile->computerDiceImage : profile->defaultDiceImage);
}

void Player::isWinner(bool value) {
  isWinner_ = value;
  if (winParticle == nullptr) return;
  winParticle->node()->SetActive(true);
  winParticle->Play();
}

void Player::EnableToken() {
  for (Tokens* token : tokens) token->node()->SetActive(true);
  if (profile && profile->dice) profile->dice->SetActive(true);
}

void Player::DisableToken() {
  for (Tokens* token : tokens) {
    token->MakeInteractable(false);
    if (token->tokenIndicator) token->tokenIndicator->SetActive(false);
  }
}

void Player::DisableTokenIndicator() {
  for (Tokens* token : tokens)
    if (token->tokenIndicator) token->tokenIndicator->SetActive(false);
}

void Player::OnResetOnTurn() {
  for (Tokens* token : tokens) {
    token->OnReset();
    token->canPlay = false;
  }
}

void Player::OnResetPlayerToken() {
  // Recomputed from the tokens rather than counted, so it is right after any mix of openings and
  // returns to the yard.
  open_ = std::any_of(tokens.begin(), tokens.end(), [](const Tokens* t) { return t->isOpen; });
}

void Player::HandleMissCount(int miss_) {
  for (Node* marker : missObject) marker->SetActive(false);
  // The count comes from the server: any value shows between none and every marker.
  const int left = std::clamp(4 - miss_, 0, static_cast<int>(missObject.size()));
  for (int i = 0; i < left; ++i) missObject[i]->SetActive(true);
}

void Player::setToken(int number) {
  // A pressed token moves by the seat's number, so the offer records the number it is made for.
  diceNum_ = number;
  // Which tokens may play is the Match's decision; each of them is then offered as a token offers itself.
  const GameController* controller = GameController::instance();
  const rules::TokenSet legal = controller ? controller->Offer(*this, diceNum_) : rules::TokenSet{};
  // On a 1 or a 6 every legal token goes through OnOpen, whether it is in the yard or already on
  // the path.
  const bool opens = diceNum_ == 1 || diceNum_ == 6;
  for (int n = 0; n < legal.Count(); ++n) {
    Tokens* token = tokens[legal.Nth(n)];
    if (opens) token->OnOpen(diceNum_);
    else token->OnPlayerble();
  }
  // Candidates are read from the tokens' own flags, not from `legal`, so a canPlay left over from
  // an earlier turn would count; OnResetOnTurn clears it.
  rules::TokenSet candidates;
  for (std::size_t t = 0; t < tokens.size(); ++t)
    if (tokens[t]->canPlay && !tokens[t]->home && tokens[t]->squaresAhead() >= diceNum_)
      candidates.Add(static_cast<int>(t));
  if (candidates.Empty()) {
    // With nothing to press, no move would follow to end the turn, so it is passed on here.
    if (profile) profile->OnShiftTurn();
    return;
  }
  if (playerType == PlayerType::COM) {
    PressCandidate(tokens[LudoAI::ChooseToken(*this, candidates, diceNum_)]);
    return;
  }
  if (candidates.Count() == 1) {
    Tokens* only = tokens[candidates.Nth(0)];
    // The button goes off before the press made here, so the player cannot press the same token a
    // second time.
    if (only->tokenButton) only->tokenButton->interactable(false);
    PressCandidate(only);
  }
}

void Player::PressCandidate(Tokens* token_) { token_->OnTokenClick(); }

void Player::MoveToken(Tokens* token_, int moveCount) {
  playableToken = token_;
  // With 3 squares ahead a 3 is played and a 4 is refused. A larger count would take `first +
  // moveCount` past the end of wayPoints. A refused move has still set playableToken.
  if (moveCount <= 0 || token_->squaresAhead() < moveCount) return;
  const auto first = token_->wayPoints.begin();
  // The squares are copied because the erase below removes them from wayPoints and invalidates
  // `first`. A token at count 5 that moves 3 puts its next three squares here and stands at count
  // 8.
  movePoints.assign(first, first + moveCount);
  token_->currentIndex += moveCount;
  for (Waypoint* square : movePoints) token_->reversePoints.push_back(square->node());
  token_->wayPoints.erase(first, first + moveCount);
  Waypoint* last = movePoints.back();
  // From here on the token's fields describe the end of the move while its node is still at the
  // old square; isWalking tells the two states apart.
  token_->isSafe = last->isSafe;
  token_->home = last->isHome;
  if (token_->home) ++totalHomeCount;
  token_->currentWaypointNum = last->place;
  playbleTokenPlace = last;
  UpdateTokenValue(token_->tokenValue, token_->currentIndex, username_);
  walk_ = StartRoutine("AnimToken", AnimToken(token_));
}

// Each step starts a slide and waits just as long, so the next one begins where the last ended.
// The token is placed on its square before the check runs. If StopCoroutine ends the walk early,
// neither the placing nor the check happens.
Routine Player::AnimToken(Tokens* token_) {
  playableToken = token_;
  SetMoveParent(token_);
  for (std::size_t i = 0; i < movePoints.size(); ++i) {
    Node* square = movePoints[i]->node();
    Interpolate::Position(token_->node(), token_->node()->position(), square->position(), GameController::kStepSeconds,
                          false);
    AudioPlayer::PlaySFX("move");
    co_await WaitForSeconds{GameController::kStepSeconds};
  }
  if (token_->isSafe) AudioPlayer::PlaySFX("safe");
  SetTokenOn(token_->node(), playbleTokenPlace->node());
  CheckPlayerPoint(token_->home);
}

Waypoint* Player::OpenOntoStart(Tokens* token_) {
  playableToken = token_;
  // A token with no squares ahead cannot open; the null return tells OnFirstOpen to skip its
  // report and check.
  if (token_->wayPoints.empty()) return nullptr;
  Waypoint* start = token_->wayPoints.front();
  token_->isSafe = start->isSafe;
  token_->currentWaypointNum = start->place;
  token_->reversePoints.push_back(start->node());
  token_->wayPoints.erase(token_->wayPoints.begin());
  Node* target = wayPoints.front()->node();
  Interpolate::Position(token_->node(), token_->node()->position(), target->position(), GameController::kOpeningSeconds,
                        false);
  // The slide ends later, when the board may be gone; weak references let the delayed call find
  // that out instead of touching a destroyed node.
  Weak<Node> moving(token_->node()), square(target);
  Delayed::Function(
      [moving, square] {
        if (moving && square) SetTokenOn(moving.get(), square.get());
      },
      GameController::kOpeningSeconds);
  return start;
}

void Player::OnFirstOpen(Tokens* token_) {
  if (OpenOntoStart(token_) == nullptr) return;
  token_->currentIndex = rules::kStartIndex;
  UpdateTokenValue(token_->tokenValue, token_->currentIndex, username_);
  // The check need not wait for the slide, because OpenOntoStart has already set the playable
  // token and its place.
  CheckPlayerPoint(false);
}

void Player::OtherMoveFirstToken(Tokens* token_) { OpenOntoStart(token_); }

void Player::tokenData(Data value) {
  tokenData_ = std::move(value);
  const int pathLength = static_cast<int>(wayPoints.size());
  for (Tokens* token : tokens) {
    for (const LoadTokenData& item : tokenData_.Items) {
      if (item.tokenId != token->tokenValue) continue;
      const int count = item.tokenPlace;
      // An unchanged count leaves the token where it stands. If an id is listed twice, the last
      // valid entry decides.
      if (count == token->currentIndex) continue;
      // The count is the number of squares taken, so 0 is the yard and pathLength itself, the home
      // square, is still valid.
      if (count < 0 || count > pathLength) {
        Log("tokenPlace " + std::to_string(count) + " of token " + std::to_string(item.tokenId) + " of seat " + key +
            " is outside the path (0.." + std::to_string(pathLength) + "); skipped");
        continue;
      }
      token->currentIndex = count;
      // The saved count may be lower than the current one, so the full path is restored before
      // squares are taken off it.
      token->wayPoints = wayPoints;
      if (count == 0) {
        token->isOpen = false;
        token->node()->position(token->startPoition->position());
        token->ResetToken();
        continue;
      }
      token->reversePoints.clear();
      token->reversePoints.push_back(token->startPoition);
      for (int i = 0; i < count; ++i) token->reversePoints.push_back(wayPoints[i]->node());
      // Count 3 puts the token on wayPoints[2], leaves the yard and three squares in
      // reversePoints, and makes wayPoints[3] the next square ahead. The erase below therefore
      // removes exactly `count` squares.
      Waypoint* square = wayPoints[count - 1];
      token->isSafe = square->isSafe;
      token->currentWaypointNum = square->place;
      token->isOpen = true;
      token->wayPoints.erase(token->wayPoints.begin(), token->wayPoints.begin() + count);
      SetTokenOn(token->node(), square->node());
    }
  }
}

}  // namespace ludo
