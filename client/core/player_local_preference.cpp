// The setup screen's selectors and its save, in the order the local match relies on.
#include "client/core/player_local_preference.h"

#include "client/core/user_data.h"
#include "client/platform/engine.h"
#include "client/platform/node.h"
#include "client/platform/prefs.h"
#include "client/platform/static_state.h"

namespace ludo {
namespace {
// Runs the setup screen of a local match: choices are restored from the preferences, changed by
// buttons, and on save copied into UserData before "Main" is loaded. Selectors and screen meet
// only through static calls and static events. A press reports a choice, the choice is stored, and
// the event then tells every subscribed selector, which compares the value with its own to set its
// mark. OnEnable restores the values, and the next Update announces them.
const bool g_registered = StaticState::Register([] { PlayerLocalPreference::ResetClassState(); });

// Preference keys of the last choices; a seat's keys end in its number (1 to 4).
constexpr const char* kColorKey = "localMatchColor";
constexpr const char* kPlayersKey = "localMatchPlayers";
constexpr const char* kNameKey = "localMatchName";
constexpr const char* kSeatTypeKey = "localMatchSeatType";
constexpr const char* kLevelKey = "localMatchComputerLevel";

std::string SeatKey(const char* key, std::size_t seat) { return key + std::to_string(seat + 1); }

// A stored number back to its enumeration; anything out of range (an edited file) gives `fallback`.
template <class E>
E Stored(std::string_view key, int count, E fallback) {
  const int value = PreferenceStore::Default().GetInt(key, static_cast<int>(fallback));
  // The range is checked before the cast, so no invalid enumeration value gets out: with count 4,
  // a stored 3 is accepted, while 4 or -1 gives the fallback.
  return value >= 0 && value < count ? static_cast<E>(value) : fallback;
}
}  // namespace

void PlayerLocalPreference::ResetClassState() {
  (void)g_registered;
  instance_ = Weak<PlayerLocalPreference>();
  // The events are static and outlive the screen, and the handlers subscribed in this code capture
  // component pointers, so leftovers would be called on destroyed objects.
  OnColorSet.Clear();
  OnPlayerSet.Clear();
  OnSeatTypeSet.Clear();
  OnLevelSet.Clear();
}

ComputerLevel PlayerLocalPreference::RememberedLevel() {
  return Stored(kLevelKey, kComputerLevelCount, UserData::computerLevel);
}

void PlayerLocalPreference::OnLevelSelect(ComputerLevel level) {
  level_ = level;
  OnLevelSet.Invoke(level);
}

void PlayerLocalPreference::OnTokenColorSelect(TokenColor color) {
  UserData::tokenColor = color;
  // The screen needs its own copy because OnSave writes color_ back to UserData; without this line
  // a save would restore the earlier colour. With no screen shown, UserData and the event still
  // get the choice.
  if (auto* screen = instance()) screen->color_ = color;
  OnColorSet.Invoke(color);
}

void PlayerLocalPreference::OnPlayerSelect(TotalPlayer player) {
  if (auto* screen = instance()) screen->player_ = player;
  UserData::totalPlayer = player;
  OnPlayerSet.Invoke(player);
}

void PlayerLocalPreference::OnSeatTypeToggle(int seat) {
  // A seat outside the list is ignored without an event, which keeps the index below in range.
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
    // One branch is a temporary, so the whole expression is one, and binding it to the reference
    // keeps it alive until the end of this pass.
    const std::string& typed = playerName[i] ? playerName[i]->text() : std::string();
    // A name is pushed for each field, even a null one, so positions stay equal to seat numbers:
    // an empty second field (i = 1) gives "Player2".
    UserData::locaPlayerNames.push_back(typed.empty() ? "Player" + std::to_string(i + 1) : typed);
  }
  UserData::localSeatTypes = seatTypes_;
  UserData::computerLevel = level_;
  // UserData and the preferences are both written before the scene load is requested, so the match
  // can rely on them.
  RememberChoices();
  if (Engine* engine = Engine::Current()) engine->LoadScene("Main");
}

Routine PlayerLocalPreference::CanJoinGame(std::string) { co_await NextFrame{}; }

void PlayerLocalPreference::OnEnable() {
  instance_ = Weak<PlayerLocalPreference>(this);
  if (savebutton) saveBinding_ = savebutton->AddListener([this] { OnSave(); });
  for (std::size_t i = 0; i < seatTypeButtons.size(); ++i)
    if (seatTypeButtons[i])
      seatBindings_.push_back(seatTypeButtons[i]->AddListener([this, i] { OnSeatTypeToggle(static_cast<int>(i)); }));
  for (std::size_t i = 0; i < levelButtons.size(); ++i)
    if (levelButtons[i])
      levelBindings_.push_back(levelButtons[i]->AddListener([this, i] { OnLevelSelect(static_cast<ComputerLevel>(i)); }));
  UserData::isLocal = true;
  RestoreChoices();
  // Announcing here would miss any selector whose own OnEnable runs later, as it would not be
  // subscribed yet.
  announcePending_ = true;
}

void PlayerLocalPreference::RestoreChoices() {
  color_ = Stored(kColorKey, 4, TokenColor::RED);
  player_ = Stored(kPlayersKey, 3, TotalPlayer::TWO);
  level_ = RememberedLevel();
  // All four seats are kept whatever the player count, so the choice for seat 4 survives a match
  // of two.
  seatTypes_.assign(4, PlayerType::Player);
  for (std::size_t i = 0; i < seatTypes_.size(); ++i)
    seatTypes_[i] = Stored(SeatKey(kSeatTypeKey, i), 2, PlayerType::Player);
  // A name stored as empty leaves the field empty, and OnSave then falls back to the numbered
  // default.
  for (std::size_t i = 0; i < playerName.size(); ++i)
    if (playerName[i]) playerName[i]->text(PreferenceStore::Default().GetString(SeatKey(kNameKey, i)));
}

void PlayerLocalPreference::RememberChoices() const {
  PreferenceStore& prefs = PreferenceStore::Default();
  prefs.SetInt(kColorKey, static_cast<int>(color_));
  prefs.SetInt(kPlayersKey, static_cast<int>(player_));
  prefs.SetInt(kLevelKey, static_cast<int>(level_));
  for (std::size_t i = 0; i < seatTypes_.size(); ++i)
    prefs.SetInt(SeatKey(kSeatTypeKey, i), static_cast<int>(seatTypes_[i]));
  // The typed names, empty ones too, so that a default name is never stored as if typed.
  for (std::size_t i = 0; i < playerName.size(); ++i)
    prefs.SetString(SeatKey(kNameKey, i), playerName[i] ? playerName[i]->text() : std::string());
}

void PlayerLocalPreference::Update() {
  if (!announcePending_) return;
  // The first frame after showing: every selector shows the defaults.
  announcePending_ = false;
  OnColorSet.Invoke(color_);
  OnPlayerSet.Invoke(player_);
  // The event carries one seat at a time, so each seat needs its own call for its row to be
  // filled.
  for (std::size_t i = 0; i < seatTypes_.size(); ++i) OnSeatTypeSet.Invoke(static_cast<int>(i), seatTypes_[i]);
  OnLevelSet.Invoke(level_);
}

void PlayerLocalPreference::OnDisable() {
  if (savebutton) savebutton->RemoveListener(saveBinding_);
  for (std::size_t i = 0; i < seatBindings_.size() && i < seatTypeButtons.size(); ++i)
    if (seatTypeButtons[i]) seatTypeButtons[i]->RemoveListener(seatBindings_[i]);
  // OnEnable appends to this list, so ids left here would be taken for those of the next showing.
  seatBindings_.clear();
  for (std::size_t i = 0; i < levelBindings_.size() && i < levelButtons.size(); ++i)
    if (levelButtons[i]) levelButtons[i]->RemoveListener(levelBindings_[i]);
  levelBindings_.clear();
}

void TokenSelection::OnTokenSelect(TokenColor color) {
  // This runs for each announced colour, so the button marked before switches itself off.
  if (indicator) indicator->SetActive(color == color_);
}

void TokenSelection::OnEnable() {
  // The press does not touch the mark. It goes through OnTokenColorSelect and comes back as
  // OnColorSet, so a colour set by other code moves the mark too.
  if (tokenButton) buttonBinding_ = tokenButton->AddListener([this] { OnSelect(); });
  eventBinding_ = PlayerLocalPreference::OnColorSet.Subscribe([this](TokenColor c) { OnTokenSelect(c); });
}

void TokenSelection::OnDisable() {
  if (tokenButton) tokenButton->RemoveListener(buttonBinding_);
  // The handler captures this component, and the static event would go on calling it after the
  // component is gone.
  PlayerLocalPreference::OnColorSet.Unsubscribe(eventBinding_);
}

void TotalPlayerItemList::OnSet(TotalPlayer player) {
  if (indicator) indicator->SetActive(player == player_);
}

void TotalPlayerItemList::OnEnable() {
  if (button) buttonBinding_ = button->AddListener([this] { OnSelect(); });
  eventBinding_ = PlayerLocalPreference::OnPlayerSet.Subscribe([this](TotalPlayer p) { OnSet(p); });
}

void ComputerLevelMarks::OnEnable() {
  // One component sets all the marks: Strong (1) turns on indicators[1] and turns the others off.
  // Null entries are skipped but keep their position.
  binding_ = PlayerLocalPreference::OnLevelSet.Subscribe([this](ComputerLevel level) {
    for (std::size_t i = 0; i < indicators.size(); ++i)
      if (indicators[i]) indicators[i]->SetActive(static_cast<ComputerLevel>(i) == level);
  });
}

void ComputerLevelMarks::OnDisable() { PlayerLocalPreference::OnLevelSet.Unsubscribe(binding_); }

void TotalPlayerItemList::OnDisable() {
  if (button) button->RemoveListener(buttonBinding_);
  PlayerLocalPreference::OnPlayerSet.Unsubscribe(eventBinding_);
}

}  // namespace ludo
