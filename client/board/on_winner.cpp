// OnWinner: the local and online result lines, the win celebration and the way back to the lobby.
#include "client/board/on_winner.h"

#include "client/board/board_colors.h"
#include "client/board/game_controller.h"
#include "client/board/player.h"
#include "client/board/server_link.h"
#include "client/common/audio_player.h"
#include "client/core/user_data.h"
#include "client/platform/engine.h"
#include "client/platform/log.h"
#include "client/platform/static_state.h"

namespace ludo {
namespace {
const bool g_registered = StaticState::Register([] { OnWinner::ResetClassState(); });

// The match's own way out when it has one (the match against the computer goes back to the game zone first).
void LoadLobby() {
  if (GameController* controller = GameController::instance()) return controller->BackToLobby();
  if (Engine* engine = Engine::Current())
    engine->LoadScene(UserData::homeScene);  // "Login" after a match without an account
}
}  // namespace

void WinnerItemList::username(std::string value) {
  username_ = std::move(value);
  if (usernameText) usernameText->text(username_);
}

void WinnerItemList::winPlace(int value) {
  winPlace_ = value;
  if (winPlaceText) winPlaceText->text(std::to_string(value));
}

void WinnerItemList::tokenColor(TokenColor value) {
  tokenColor_ = value;
  if (tokenColorImage) tokenColorImage->color(SeatColor(value));
}

void OnWinner::OnEnable() {
  winBinding_ = GameController::OnPlayerWin.Subscribe(
      [this](const std::string& name, int count, TokenColor color) { OnPlayerWin(name, count, color); });
  if (menuButton) menuBinding_ = menuButton->AddListener([this] { OnBackToLobby(); });
  isGameRunning = true;
}

void OnWinner::OnDisable() {
  GameController::OnPlayerWin.Unsubscribe(winBinding_);
  if (menuButton) menuButton->RemoveListener(menuBinding_);
}

void OnWinner::AddLine(const std::string& name, int place, TokenColor color) {
  if (!lineTemplate || parent == nullptr) return;
  Node* line = lineTemplate(parent);
  if (auto* item = line->GetComponent<WinnerItemList>()) {
    item->username(name);
    item->winPlace(place);
    item->tokenColor(color);
  }
  line->SetActive(true);
}

void OnWinner::OnPlayerWin(const std::string&, int, TokenColor) {
  int finished = 0;
  for (const Player* seat : players) finished += seat->isWinner() ? 1 : 0;
  if (finished != SeatCount(UserData::totalPlayer) - 1) return;
  // Every seat in play gets its line: the finishers with their ranks, the seat left over with the last place.
  const int lastPlace = finished + 1;
  for (const Player* seat : players)
    if (!seat->username().empty()) AddLine(seat->nickName(), seat->isWinner() ? seat->rank : lastPlace, seat->color_);
  OnGameWinnerDeclare();
}

void OnWinner::OnSFSWin(const WinData& data) {
  if (parent)
    while (parent->childCount() > 1) parent->child(parent->childCount() - 1)->Destroy();
  bool won = false;
  for (std::size_t i = 0; i < data.username.size(); ++i) {
    const int place = i < data.winnerCount.size() ? data.winnerCount[i] : 0;
    AddLine(data.username[i], place, i < data.color.size() ? data.color[i] : TokenColor::RED);
    if (place == 1 && data.username[i] == UserData::username) won = true;
  }
  if (youWinTextImage) youWinTextImage->sprite(won ? youWin : youLoose);
  OnGameWinnerDeclare();
}

void OnWinner::OnGameWinnerDeclare() {
  isGameRunning = false;
  if (winPopup && !winPopup->activeSelf()) winPopup->SetActive(true);
  AudioPlayer::PlaySFX("win");
  for (ParticleEffect* effect : system) effect->Play();
}

void OnWinner::OnBackToLobby() {
  // A local match joined no room, so leaving fails there; the player is taken to the lobby anyway.
  const auto leaveFailed = [](const std::string& error) {
    Log("Leaving the room failed: " + error);
    if (!ServerLink::IsInRoom()) LoadLobby();
  };
  if (!ServerLink::leaveRoom) {
    leaveFailed("no connection to the game server");
    return;
  }
  ServerLink::leaveRoom(LoadLobby, leaveFailed);
}

}  // namespace ludo
