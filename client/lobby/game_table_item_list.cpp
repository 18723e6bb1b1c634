// GameTableItemList's labels and its button.
#include "client/lobby/game_table_item_list.h"

#include "client/platform/static_state.h"

namespace ludo {
namespace {
// Stores a table's values as text, mirrors them into whichever labels the row has, and turns a
// press of its button into the class-wide OnGameSelected event. The button is bound only while the
// row is enabled. The registered reset clears that event's subscribers.
const bool g_registered = StaticState::Register([] { GameTableItemList::ResetClassState(); });

// A missing label is skipped, so a row layout may leave some out; the value is still kept by the
// setter.
void Write(const Weak<Text>& label, const std::string& text) {
  if (Text* t = label.get()) t->text(text);
}
}  // namespace

void GameTableItemList::id(std::string value) {
  id_ = std::move(value);
  Write(idText, "Id: " + id_);
}

void GameTableItemList::size(std::string value) {
  size_ = std::move(value);
  Write(sizeText, "Max Player :" + size_);
}

void GameTableItemList::entry(std::string value) {
  entry_ = std::move(value);
  Write(entryText, "Entry Fee : " + entry_);
}

void GameTableItemList::winning(std::string value) {
  winning_ = std::move(value);
  Write(winningText, "Winning: " + winning_);
}

void GameTableItemList::commission(std::string value) {
  commission_ = std::move(value);
  Write(commissionText, "Commission: " + commission_);
}

void GameTableItemList::promoPerentage(std::string value) {
  promoPerentage_ = std::move(value);
  Write(pormoText, "Promo: " + promoPerentage_);
}

void GameTableItemList::SNo(int value) {
  SNo_ = value;
  Write(tableNum, "Table : " + std::to_string(value));
}

void GameTableItemList::OnEnable() {
  (void)g_registered;
  if (Button* b = button.get()) buttonBinding_ = b->AddListener([this] { OnClickTable(); });
}

// Undoes the binding made in OnEnable; without this, showing the row again would add a second
// listener and one press would raise the event twice.
void GameTableItemList::OnDisable() {
  if (Button* b = button.get()) b->RemoveListener(buttonBinding_);
  buttonBinding_ = 0;
}

}  // namespace ludo
