// PlayerProfile: the dice press, the local roll (its number the Match's), the online roll display.
#include "client/board/player_profile.h"

#include <algorithm>
#include <cmath>

#include "client/board/board_art.h"
#include "client/board/board_colors.h"
#include "client/board/board_events.h"
#include "client/board/game_controller.h"
#include "client/board/player.h"
#include "client/common/audio_player.h"
#include "client/common/remote_image.h"
#include "client/core/user_data.h"
#include "client/platform/frame_animation.h"
#include "client/platform/time.h"

namespace ludo {
namespace {
// Local and online rolls run as routines over the same changing faces. A local press goes from
// OnDiceClick through DiceAnim to CheckToken: the controller draws the number once the faces stop
// and plays it after a pause, then the turn passes on or the seat offers its tokens. An online
// roll arrives with its number already known, and MutiPlayerDiceAnim shows it and marks the tokens
// the answer lists.
constexpr int kFacePixels = 160;
}

void PlayerProfile::OnDiceClick() {
  if (player == nullptr || !player->isMyturn()) return;
  for (Node* mark : turnindicator)
    if (mark->activeSelf()) mark->SetActive(false);
  AudioPlayer::PlaySFX("diceMove");
  StartRoutine("DiceAnim", DiceAnim());
}

void PlayerProfile::OnShiftTurn() { GameController::ShifTurn(); }

void PlayerProfile::url(std::string value) {
  url_ = std::move(value);
  if (!url_.empty() && playerImage) DownloadImage::ToUIImage(url_, playerImage);
}

void PlayerProfile::OnSoundPlayed() { AudioPlayer::PlaySFX("diceMove"); }

void PlayerProfile::OnDiceAnimStart() {
  if (diceButton == nullptr) return;
  if (auto* animation = diceButton->node()->GetComponent<FrameAnimation>()) animation->Play();
  diceButton->interactable(false);
}

// A xorshift step whose remainder 0..5 becomes a face 1..6. The seed must not be 0: shifts and
// xors keep 0 at 0, and the face would stay 1.
int PlayerProfile::AnimationFace() {
  faceSeed_ ^= faceSeed_ << 13;
  faceSeed_ ^= faceSeed_ >> 17;
  faceSeed_ ^= faceSeed_ << 5;
  return 1 + static_cast<int>(faceSeed_ % 6);
}

Sprite PlayerProfile::FaceSprite(int number) {
  const Sprite* face = GameController::GetSprite(number);
  return face ? *face : board_art::DiceFace(number, kFacePixels);
}

void PlayerProfile::ShowFace(int number) {
  if (diceButton == nullptr) return;
  if (auto* picture = diceButton->node()->GetComponent<Image>()) picture->sprite(FaceSprite(number));
}

void PlayerProfile::ShowTurnClock(float used, float total) {
  // A total of 0 shows a full image instead of dividing by zero.
  if (turnImage) turnImage->fillAmount(total > 0 ? used / total : 1.f);
  const float left = total - used;
  const bool warn = left <= kClockWarningSeconds;
  if (clockWarning && clockWarning->activeSelf() != warn) clockWarning->SetActive(warn);
  if (!warn || secondsLeftText == nullptr) return;
  // Whole seconds, counted up so that "1" shows during the last second; a new text only when it changes.
  const int whole = std::max(1, static_cast<int>(std::ceil(left)));
  if (whole != shownSeconds_) {
    shownSeconds_ = whole;
    secondsLeftText->text(std::to_string(whole));
  }
}

void PlayerProfile::HideTurnClock() {
  if (turnImage) turnImage->node()->SetActive(false);
  if (clockWarning) clockWarning->SetActive(false);
  // 0 is never a shown value, as the smallest is 1, so the next clock is sure to write its text.
  shownSeconds_ = 0;
}

void PlayerProfile::ShowSeatType(PlayerType type) {
  if (computerMark) computerMark->SetActive(type == PlayerType::COM);
}

void PlayerProfile::ShowNoMove() {
  if (noMoveNotice) StartRoutine("NoMoveNotice", NoMoveNotice());
}

Routine PlayerProfile::NoMoveNotice() {
  noMoveNotice->SetActive(true);
  co_await WaitForSeconds{kNoMoveSeconds};
  noMoveNotice->SetActive(false);
}

Routine PlayerProfile::ChangingFaces(float seconds) {
  // A step at once and then one a frame, while the time shown stays below `seconds`.
  float t = 0;
  // The time is tested after the face is shown, so even a length of 0 shows one face.
  while (true) {
    t += Time::deltaTime();
    ShowFace(AnimationFace());
    if (t >= seconds) co_return;
    co_await NextFrame{};
  }
}

Routine PlayerProfile::DiceAnim() {
  if (diceButton) diceButton->interactable(false);
  // The changing faces are only a show, so they do not use the game's random source: the number
  // that counts is one draw when the faces stop.
  co_await ChangingFaces(kRollSeconds);
  // The number is the Match's; it refuses a seat that is not to roll.
  GameController* controller = GameController::instance();
  // Asked only now, after the wait, so a seat whose turn ended while the faces changed gets no
  // number.
  const std::optional<int> drawn = controller && player ? controller->RollFor(*player) : std::nullopt;
  if (!drawn) co_return;
  const int number = *drawn;
  ShowFace(number);
  if (lastRollImage) {
    // The face stays in the dice slot after the turn, so every seat's last roll can be read.
    lastRollImage->sprite(FaceSprite(number));
    lastRollImage->node()->SetActive(true);
  }
  // Listeners hear the number before the pause and before PlayRoll has changed the Match.
  if (player) BoardEvents::rollSettled.Invoke(*player, number);
  co_await WaitForSeconds{kRollPauseSeconds};
  CheckToken(number);
}

void PlayerProfile::CheckToken(int number) {
  if (number == 0 || player == nullptr) return;
  GameController* controller = GameController::instance();
  // The Match may have moved on during the pause; PlayRoll then returns no value and nothing more
  // happens.
  const std::optional<rules::TokenSet> legal = controller ? controller->PlayRoll(*player, number) : std::nullopt;
  if (!legal) return;
  // An empty set differs from no value: the roll was accepted, but no token can use it, so the
  // turn passes on.
  if (legal->Empty()) {
    ShowNoMove();
    OnShiftTurn();
    return;
  }
  player->diceNum(number);
  player->setToken(number);
}

void PlayerProfile::OnDiceShow() {
  if (dice_ && !dice_->activeSelf()) dice_->SetActive(true);
}

void PlayerProfile::ChangeTunImageColor() {
  if (turnImage && player) turnImage->color(TurnColor(player->color_));
}

void PlayerProfile::OnGetDiceNumber(int number, OnlineDiceAnswer answer) {
  // The answer is moved into the routine's own parameter, so it outlives this call while the faces
  // change.
  StartRoutine("MutiPlayerDiceAnim", MutiPlayerDiceAnim(number, std::move(answer)));
}

Routine PlayerProfile::MutiPlayerDiceAnim(int number, OnlineDiceAnswer answer) {
  co_await ChangingFaces(kOnlineRollSeconds);
  ShowFace(number);
  if (player == nullptr) co_return;
  // All tokens are switched off first, so that none stays pressable from an earlier answer.
  if (!answer.playableToken.empty())
    for (Tokens* token : player->tokens) token->MakeInteractable(false);
  const bool mine = player->username() == UserData::username;
  for (int id : answer.playableToken) {
    for (Tokens* token : player->tokens) {
      // The ids are token values, not positions in the seat's list, so each one is searched for.
      if (token->tokenValue != id) continue;
      token->OnPlayerble();
      // Other seats' tokens are marked as playable too, but only the user's own are made pressable
      // here.
      if (mine) token->MakeInteractable(true);
    }
  }
  if (!answer.canPlay) OnShiftTurn();
}

void PlayerProfile::OnOtherDiceAnim(int number) { StartRoutine("OtherDiceAnim", OtherDiceAnim(number)); }

Routine PlayerProfile::OtherDiceAnim(int number) {
  // Set before the faces change, so a reader of diceNum gets the new number during the show.
  if (player) player->diceNum(number);
  co_await ChangingFaces(kOnlineRollSeconds);
  ShowFace(number);
}

void PlayerProfile::OnEnable() {
  if (diceButton) diceBinding_ = diceButton->AddListener([this] { OnDiceClick(); });
}

void PlayerProfile::OnDisable() {
  if (diceButton) diceButton->RemoveListener(diceBinding_);
}

}  // namespace ludo
