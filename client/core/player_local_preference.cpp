// The setup screen's selectors and its save, in the order the local match relies on.
#include "client/core/player_local_preference.h"

#include "client/core/user_data.h"
#include "client/platform/engine.h"
#include "client/platform/node.h"
#include "client/platform/static_state.h"

namespace ludo {
namespace {
const bool g_registered = StaticState::Register([] { PlayerLocalPreference::ResetClassState(); });
}

void PlayerLocalPreference::ResetClassState() {
  (void)g_registered;
  instance_ = Weak<PlayerLocalPreference>();
  OnColorSet.Clear();
  OnPlayerSet.Clear();
  OnSeatTypeSet.Clear();
}

void PlayerLocalPreference::OnTokenColorSelect(TokenColor color) {
  UserData::tokenColor = color;
  if (auto* screen = instance()) screen->color_ = color;
  OnColorSet.Invoke(color);
}

void PlayerLocalPreference::OnPlayerSelect(TotalPlayer player) {
  if (auto* screen = instance()) screen->player_ = player;
  UserData::totalPlayer = player;
  OnPlayerSet.Invoke(player);
}

void PlayerLocalPreference::OnSeatTypeToggle(int seat) {
  if (seat < 0 || seat >= static_cast<int>(seatTypes_.size())) return;
  auto& type = seatTypes_[static_cast<std::size_t>(seat)];
  type = type == PlayerType::Player ? PlayerType::COM : PlayerType::Player;
  OnSeatTypeSet.Invoke(seat, type);
}

void PlayerLocalPreference::OnSave() {
  UserData::tokenColor = color_;
  UserData::totalPlayer = player_;
  UserData::locaPlayerNames.clear();
  for (std::size_t i = 0; i < playerName.size(); ++i) {
    const std::string& typed = playerName[i] ? playerName[i]->text() : std::string();
    UserData::locaPlayerNames.push_back(typed.empty() ? "Player" + std::to_string(i + 1) : typed);
  }
  UserData::localSeatTypes = seatTypes_;
  if (Engine* engine = Engine::Current()) engine->LoadScene("Main");
}

Routine PlayerLocalPreference::CanJoinGame(std::string) { co_await NextFrame{}; }

void PlayerLocalPreference::OnEnable() {
  instance_ = Weak<PlayerLocalPreference>(this);
  if (savebutton) saveBinding_ = savebutton->AddListener([this] { OnSave(); });
  for (std::size_t i = 0; i < seatTypeButtons.size(); ++i)
    if (seatTypeButtons[i])
      seatBindings_.push_back(seatTypeButtons[i]->AddListener([this, i] { OnSeatTypeToggle(static_cast<int>(i)); }));
  UserData::isLocal = true;
  color_ = TokenColor::RED;
  player_ = TotalPlayer::TWO;
  seatTypes_.assign(4, PlayerType::Player);
  announcePending_ = true;
}

void PlayerLocalPreference::Update() {
  if (!announcePending_) return;
  // The first frame after showing: every selector shows the defaults.
  announcePending_ = false;
  OnColorSet.Invoke(color_);
  OnPlayerSet.Invoke(player_);
  for (std::size_t i = 0; i < seatTypes_.size(); ++i) OnSeatTypeSet.Invoke(static_cast<int>(i), seatTypes_[i]);
}

void PlayerLocalPreference::OnDisable() {
  if (savebutton) savebutton->RemoveListener(saveBinding_);
  for (std::size_t i = 0; i < seatBindings_.size() && i < seatTypeButtons.size(); ++i)
    if (seatTypeButtons[i]) seatTypeButtons[i]->RemoveListener(seatBindings_[i]);
  seatBindings_.clear();
}

void TokenSelection::OnTokenSelect(TokenColor color) {
  if (indicator) indicator->SetActive(color == color_);
}

void TokenSelection::OnEnable() {
  if (tokenButton) buttonBinding_ = tokenButton->AddListener([this] { OnSelect(); });
  eventBinding_ = PlayerLocalPreference::OnColorSet.Subscribe([this](TokenColor c) { OnTokenSelect(c); });
}

void TokenSelection::OnDisable() {
  if (tokenButton) tokenButton->RemoveListener(buttonBinding_);
  PlayerLocalPreference::OnColorSet.Unsubscribe(eventBinding_);
}

void TotalPlayerItemList::OnSet(TotalPlayer player) {
  if (indicator) indicator->SetActive(player == player_);
}

void TotalPlayerItemList::OnEnable() {
  if (button) buttonBinding_ = button->AddListener([this] { OnSelect(); });
  eventBinding_ = PlayerLocalPreference::OnPlayerSet.Subscribe([this](TotalPlayer p) { OnSet(p); });
}

void TotalPlayerItemList::OnDisable() {
  if (button) button->RemoveListener(buttonBinding_);
  PlayerLocalPreference::OnPlayerSet.Unsubscribe(eventBinding_);
}

}  // namespace ludo
