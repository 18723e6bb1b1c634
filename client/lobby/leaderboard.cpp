// The leaderboard: the open buttons, the request with its spinner, and the rows rebuilt from each answer.
#include "client/lobby/leaderboard.h"

#include "client/lobby/leader_board_item_list.h"
#include "client/lobby/loader.h"
#include "client/lobby/lobby_records.h"
#include "client/lobby/message_manager.h"
#include "client/lobby/row_template.h"
#include "client/platform/log.h"
#include "protocol/lobby_names.h"

namespace ludo {

namespace names = protocol::lobby;

namespace {
constexpr const char* kNotLoaded = "The leaderboard could not be loaded. Check your connection and try again.";
}  // namespace

// The subscriptions and button listeners made here last until OnDisable, which needs the stored
// ids to undo exactly these.
void LeaderBoard::OnEnable() {
  responses_ =
      SFS::ExtensionResponseReceived.Subscribe([this](const std::string& command, const protocol::ParamObject& data,
                                                      const RoomPtr&) { OnExtensionResponse(command, data); });
  connectionLost_ = SFS::ConnectionToServerLost.Subscribe([this](const std::string& reason) { GiveUp(reason); });
  // Each listener id is kept beside a weak button handle, because a button may be destroyed before
  // the board is hidden; OnDisable then skips it.
  for (const Weak<Button>& button : leaderboardButton)
    if (Button* b = button.get()) bound_.emplace_back(button, b->AddListener([this] { GetLeaderboard(); }));
}

void LeaderBoard::OnDisable() {
  SFS::ExtensionResponseReceived.Unsubscribe(responses_);
  SFS::ConnectionToServerLost.Unsubscribe(connectionLost_);
  responses_ = connectionLost_ = 0;
  // Ends a wait still pending, so the spinner does not stay up for a board that no longer listens;
  // with nothing pending it does nothing.
  GiveUp("the leaderboard is no longer shown");
  for (const auto& [button, listener] : bound_)
    if (Button* b = button.get()) b->RemoveListener(listener);
  bound_.clear();
}

void LeaderBoard::GetLeaderboard() {
  Loader::Show();
  // Set before the request is sent, because GiveUp returns early without it and a failure would
  // leave the spinner up.
  waiting_ = true;
  // The failure callback may run after the board is gone, so it holds a weak handle instead of
  // this.
  Weak<LeaderBoard> self(this);
  SFS::SendExtensionRequest(names::kLeaderBoard, protocol::ParamObject{}, SFS::currentRoom(), nullptr,
                            [self](const std::string& error) {
                              if (LeaderBoard* board = self.get()) board->GiveUp(error);
                            });
}

// Common end for a failed request, a lost connection and a hidden board. The first caller clears
// waiting_, so a second report for the same request shows no second notice.
void LeaderBoard::GiveUp(const std::string& why) {
  if (!waiting_) return;  // the spinner is someone else's now
  waiting_ = false;
  Log("leaderboard: no answer: " + why);
  Loader::Hide();
  if (isActiveAndEnabled()) MessageManager::Show(kNotLoaded);
}

void LeaderBoard::OnExtensionResponse(const std::string& command, const protocol::ParamObject& data) {
  if (command != names::kLeaderBoard) return;
  // From here a lost connection no longer counts as a failed ranking request.
  waiting_ = false;
  ShowRows(data.GetUtfStringArray(names::key::kLeaderBoardRows));
}

void LeaderBoard::ShowRows(const std::vector<std::string>& rows) {
  if (Node* panel = obj.get()) panel->SetActive(true);
  Loader::Hide();
  Node* container = parent.get();
  if (container == nullptr) return;
  // Rows of the previous answer go first, so a repeated request replaces the list instead of
  // extending it.
  ClearRows(*container);
  int position = 0;
  for (const std::string& text : rows) {
    // Counted before parsing, so an unreadable row leaves a gap and does not shift the ranks below
    // it: with the second of three rows broken, the labels read 1 and 3.
    ++position;
    LeaderBoardLoadData record;
    if (!FromJsonText(text, record, "leaderboard row")) continue;
    auto* item = CloneRow<LeaderBoardItemList>(rowTemplate, *container, "leaderboard");
    if (item == nullptr) continue;
    item->name(record.name);
    item->amount(record.amount);
    item->index(position);
    item->url(record.profile);
    // The template builds rows hidden; showing the row last means it appears with its labels
    // already filled.
    item->node()->SetActive(true);
  }
}

}  // namespace ludo
