// PrivateTable: the fee stepper, the creation through "JoinTable" and its answer, the join by code and its answer.
#include "client/lobby/private_table.h"

#include "client/core/user_data.h"
#include "client/lobby/sharing.h"
#include "client/net/sfs.h"
#include "client/net/table_join.h"
#include "client/platform/log.h"
#include "protocol/match_names.h"

namespace ludo {

namespace match = protocol::match;

namespace {
constexpr int kPrivateTablePlayers = 4;  // whatever count the member chose elsewhere
}  // namespace

void PrivateTable::OnEnable() {
  currentEntryAmount = entry_fee::kMinimum;
  ShowFee();
  CreateEnded();  // an answer that came while the screen was hidden was not its to see
  joining_ = false;
  bindings_.Bind(createPrivateTableButton.get(), [this] { create(); });
  bindings_.Bind(joinPrivateTableButton.get(), [this] { join(); });
  bindings_.Bind(plusButton.get(), [this] { OnPlusClick(); });
  bindings_.Bind(minusButton.get(), [this] { OnMinusClick(); });
  responses_ =
      SFS::ExtensionResponseReceived.Subscribe([this](const std::string& command, const protocol::ParamObject& data,
                                                      const RoomPtr&) { OnExtensionResponse(command, data); });
}

void PrivateTable::OnDisable() {
  bindings_.Clear();
  SFS::ExtensionResponseReceived.Unsubscribe(responses_);
  responses_ = 0;
}

void PrivateTable::OnPlusClick() {
  currentEntryAmount = entry_fee::Up(currentEntryAmount);
  ShowFee();
}

void PrivateTable::OnMinusClick() {
  currentEntryAmount = entry_fee::Down(currentEntryAmount);
  ShowFee();
}

void PrivateTable::ShowFee() {
  if (Text* label = currentEntryFreeText.get()) label->text(std::to_string(currentEntryAmount));
}

void PrivateTable::create() {
  if (Button* b = createPrivateTableButton.get()) b->interactable(false);
  creating_ = true;
  protocol::ParamObject parameters;
  parameters.PutInt(match::key::kTotalPlayer, kPrivateTablePlayers);
  parameters.PutDouble(match::key::kEntryFee, static_cast<double>(currentEntryAmount));
  parameters.PutBool(match::key::kIsPrivate, true);
  parameters.PutDouble(match::key::kVersion, 1.0);
  Send(match::kJoinTable, parameters, &PrivateTable::CreateNotSent);
}

std::string PrivateTable::CodeOf(const std::string& typed) {
  const std::string invitation = Sharing::PrivateTableText("");
  return typed.starts_with(invitation) ? typed.substr(invitation.size()) : typed;
}

void PrivateTable::join() {
  const InputField* field = joinField.get();
  if (field == nullptr || field->text().empty()) return;
  joining_ = true;
  protocol::ParamObject parameters;
  parameters.PutUtfString(match::key::kPrivateCode, CodeOf(field->text()));
  Send(match::kJoinPrivateTable, parameters, &PrivateTable::JoinNotSent);
}

void PrivateTable::Send(const char* command, const protocol::ParamObject& parameters,
                        void (PrivateTable::*onFailure)()) {
  // The match seats the member by these, so they go out before the join.
  PublishMatchVariables(UserData::userdetail ? UserData::userdetail->name : "");
  Weak<PrivateTable> self(this);
  SFS::SendExtensionRequest(command, parameters, SFS::currentRoom(), nullptr,
                            [self, command = std::string(command), onFailure](const std::string& error) {
                              Log(command + ": no answer: " + error);
                              PrivateTable* screen = self.get();
                              if (screen != nullptr && screen->isActiveAndEnabled()) (screen->*onFailure)();
                            });
}

void PrivateTable::CreateEnded() {
  creating_ = false;
  if (Button* b = createPrivateTableButton.get()) b->interactable(true);
}

// A refusal by the server itself also fails the request; the answer has then been shown already.
void PrivateTable::CreateNotSent() {
  if (!creating_) return;
  CreateEnded();
  Warn(kJoinNotSent);
}

void PrivateTable::JoinNotSent() {
  if (!joining_) return;
  joining_ = false;
  Warn(kJoinNotSent);
}

void PrivateTable::OnExtensionResponse(const std::string& command, const protocol::ParamObject& data) {
  if (command == match::kJoinTable) {
    if (!creating_) return;  // the table screen's join, or one this screen no longer waits for
    CreateEnded();
    if (!EnterJoinedMatch(data)) Warn(data.GetUtfString(match::key::kMessage));
  } else if (command == match::kJoinPrivateTable) {
    joining_ = false;
    if (!EnterJoinedMatch(data)) Warn(kTableNotFound);
  }
}

void PrivateTable::Warn(const std::string& text) {
  if (Text* label = warningPopUpText.get()) label->text(text);
  if (Node* popUp = warningPopUp.get()) popUp->SetActive(true);
}

}  // namespace ludo
