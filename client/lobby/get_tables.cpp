// GetTables: the fee stepper, the table rows of the chosen player count, and the "JoinTable" request and answer.
#include "client/lobby/get_tables.h"

#include <charconv>

#include "client/core/user_data.h"
#include "client/lobby/row_template.h"
#include "client/net/table_join.h"
#include "client/platform/log.h"
#include "client/platform/static_state.h"
#include "protocol/match_names.h"

namespace ludo {

namespace match = protocol::match;

namespace {
// Drives the table screen: a row choice or the stepper sets currentEntryAmount, and OnJoinTable
// sends that fee with the chosen player count. The answer comes back through the extension
// response event, a failed request through the error callback, and both end the join and free the
// button. Subscriptions last only while the screen is enabled, and the static instance_ lets a
// player-count item reach it.
const bool g_registered = StaticState::Register([] { GetTables::ResetClassState(); });

constexpr const char* kInsufficientFund = "Insufficient fund";

void SetShown(const Weak<Node>& node, bool shown) {
  if (Node* n = node.get()) n->SetActive(shown);
}

void SetInteractable(const Weak<Button>& button, bool on) {
  if (Button* b = button.get()) b->interactable(on);
}

// A configured fee as a number, or -1 when the text is none.
int FeeOf(const std::string& text) {
  // The whole text must be an integer that fits: "500" gives 500, while "500.0", an empty text or
  // an overflowing number gives -1.
  int value = -1;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  return error == std::errc{} && end == text.data() + text.size() ? value : -1;
}

bool BalanceCovers(const std::string& entry) {
  const int fee = FeeOf(entry);
  // A balance equal to the fee is enough. An unreadable fee, a negative one or a missing user
  // record counts as not covered.
  return UserData::userdetail && fee >= 0 && UserData::userdetail->amount >= fee;
}
}  // namespace

int GetTables::GetPlayer(TotalPlayer totalPlayer) {
  switch (totalPlayer) {
    case TotalPlayer::TWO: return 2;
    case TotalPlayer::FOUR: return 4;
    default: return -1;
  }
}

int GetTables::GetColorIndex(TokenColor tokenColor) {
  switch (tokenColor) {
    case TokenColor::RED: return 1;
    case TokenColor::BLUE: return 2;
    case TokenColor::GREEN: return 3;
    case TokenColor::YELLOW: return 4;
  }
  return -1;
}

void GetTables::OnEnable() {
  (void)g_registered;
  // The screen enabled last becomes the one GetPlayerLudo reaches.
  instance_ = Weak<GetTables>(this);
  currentEntryAmount = entry_fee::kMinimum;
  ShowFee();
  JoinEnded();  // an answer that came while the screen was hidden was not its to see
  rowChoices_ = GameTableItemList::OnGameSelected.Subscribe([this](GameTableItemList& row) { OnGameSelected(row); });
  responses_ =
      SFS::ExtensionResponseReceived.Subscribe([this](const std::string& command, const protocol::ParamObject& data,
                                                      const RoomPtr&) { OnExtensionResponse(command, data); });
  if (Button* b = plusButton.get()) plusBinding_ = b->AddListener([this] { OnPlusClick(); });
  if (Button* b = minusButton.get()) minusBinding_ = b->AddListener([this] { OnMinusClick(); });
}

// Mirrors OnEnable, so a hidden screen reacts to neither rows nor answers, and showing it again
// does not subscribe twice. A join answer missed meanwhile is made up for by the JoinEnded call in
// OnEnable.
void GetTables::OnDisable() {
  if (Button* b = plusButton.get()) b->RemoveListener(plusBinding_);
  if (Button* b = minusButton.get()) b->RemoveListener(minusBinding_);
  GameTableItemList::OnGameSelected.Unsubscribe(rowChoices_);
  SFS::ExtensionResponseReceived.Unsubscribe(responses_);
  plusBinding_ = minusBinding_ = rowChoices_ = responses_ = 0;
}

void GetTables::OnPlusClick() {
  currentEntryAmount = entry_fee::Up(currentEntryAmount);
  ShowFee();
}

void GetTables::OnMinusClick() {
  currentEntryAmount = entry_fee::Down(currentEntryAmount);
  ShowFee();
}

void GetTables::ShowFee() {
  if (Text* label = entryFeeAmount.get()) label->text(std::to_string(currentEntryAmount));
}

void GetTables::OnJoinTable() {
  // The button stays off until JoinEnded, which keeps a second press from sending another join
  // while one is open.
  SetInteractable(nextButton, false);
  joining_ = true;
  // The match seats the member by these, so they go out first even when no row was chosen.
  PublishMatchVariables(UserData::userdetail ? UserData::userdetail->name : "");
  protocol::ParamObject parameters;
  parameters.PutInt(match::key::kTotalPlayer, GetPlayer(UserData::totalPlayer));
  parameters.PutDouble(match::key::kEntryFee, static_cast<double>(currentEntryAmount));
  parameters.PutBool(match::key::kIsPrivate, false);
  parameters.PutDouble(match::key::kVersion, 1.0);
  // The callback may run after the screen is gone, so it holds a weak pointer and looks the screen
  // up again.
  Weak<GetTables> self(this);
  SFS::SendExtensionRequest(match::kJoinTable, parameters, SFS::currentRoom(), nullptr,
                            [self](const std::string& error) {
                              Log("JoinTable: no answer: " + error);
                              GetTables* screen = self.get();
                              // A refusal that fails the request is also an answer, shown by the screen.
                              if (screen == nullptr || !screen->isActiveAndEnabled() || !screen->joining_) return;
                              // Reached only while the join is still open: an answer handled
                              // earlier has cleared joining_, so its message is not replaced by
                              // kJoinNotSent.
                              screen->JoinEnded();
                              ShowPopUp(screen->warningPopUp, screen->warningPopUpText, kJoinNotSent);
                            });
}

void GetTables::JoinEnded() {
  joining_ = false;
  SetInteractable(nextButton, true);
}

void GetTables::OnExtensionResponse(const std::string& command, const protocol::ParamObject& data) {
  if (command != match::kJoinTable) return;
  // Comes before the result is examined, so the button is usable again after a refusal as well as
  // after a success.
  JoinEnded();
  if (EnterJoinedMatch(data)) return;
  ShowPopUp(warningPopUp, warningPopUpText, data.GetUtfString(match::key::kMessage));
}

// Static, so it finds the screen through instance_; the choice is dropped when no enabled screen
// exists.
void GetTables::GetPlayerLudo(const TotalPlayerItemList& item) {
  GetTables* screen = instance();
  if (screen != nullptr && screen->isActiveAndEnabled()) screen->ShowTables(item.player_);
}

void GetTables::ShowTables(TotalPlayer count) {
  SetShown(tablesPopUp, true);
  SetShown(mainPopUp, false);
  // Every count other than TWO is shown as the four-player list.
  const bool two = count == TotalPlayer::TWO;
  SetShown(TotalPlayerimage, true);
  SetShown(TotalPlayer2, two);
  SetShown(TotalPlayer4, !two);
  Node* container = parent.get();
  if (container == nullptr) return;
  // Old rows go first, so repeated choices do not pile up. Whether a row can be played is settled
  // here from the current balance and does not change until the list is built again.
  ClearRows(*container);
  int serial = 0;
  for (const TableData& table : two ? tables.resultSize2 : tables.resultSize4) {
    // Counted before the clone, so a row that could not be made leaves a gap and the others keep
    // their place in the configured list.
    ++serial;
    auto* row = CloneRow<GameTableItemList>(rowTemplate, *container, "tables");
    if (row == nullptr) continue;
    row->id(table._id);
    row->size(table.size);
    row->type(table.type);
    row->entry(table.entry);
    row->winning(table.winning);
    row->commission(table.commission);
    row->promoPerentage(table.promoPerentage);
    row->mainAmount(table.mainAmount);
    row->promoAmount(table.promoAmount);
    // A configured table is open to the member only while the balance covers its fee.
    row->canPlay(table.canPlay && BalanceCovers(table.entry));
    // Only the two-player list numbers its rows.
    if (two) row->SNo(serial);
    // The row is activated after its values and labels are set.
    row->node()->SetActive(true);
  }
}

void GetTables::OnGameSelected(GameTableItemList& row) {
  // Returns before anything is published, so a row that cannot be played leaves the chosen fee as
  // it was.
  if (!row.canPlay()) return ShowPopUp(messagePopUp, messagePopUpText, kInsufficientFund);
  PublishMatchVariables(UserData::userdetail ? UserData::userdetail->name : "");
  // The row's fee becomes the one the join sends, when the stepper can show it.
  const int fee = FeeOf(row.entry());
  // A row fee of "1500" becomes the current fee. "750" is no multiple of 500 and text that is not
  // a number reads as -1, so either leaves the stepper's fee in place.
  if (entry_fee::OnStepper(fee)) {
    currentEntryAmount = fee;
    ShowFee();
  }
}

// The text is written before the node is shown, and the pop-up still opens when it has no label.
void GetTables::ShowPopUp(const Weak<Node>& popUp, const Weak<Text>& label, const std::string& text) {
  if (Text* t = label.get()) t->text(text);
  SetShown(popUp, true);
}

}  // namespace ludo
