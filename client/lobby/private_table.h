// PrivateTable: the screen that creates a four-player private table for a fee, or joins one by its code.
#pragma once

#include <string>

#include "client/lobby/entry_fee.h"
#include "client/platform/button.h"
#include "client/platform/component.h"
#include "client/platform/input_field.h"
#include "client/platform/node.h"
#include "client/platform/object.h"
#include "client/platform/text.h"
#include "protocol/param_object.h"

namespace ludo {

class PrivateTable : public Component {
 public:
  static constexpr const char* kTableNotFound = "Table not found!";

  int currentEntryAmount = entry_fee::kMinimum;  // the fee in whole units; back to 500 whenever shown
  Weak<Text> currentEntryFreeText;
  Weak<Button> createPrivateTableButton, joinPrivateTableButton, plusButton, minusButton;
  Weak<InputField> joinField;
  Weak<Node> warningPopUp;
  Weak<Text> warningPopUpText;

  void OnPlusClick();
  void OnMinusClick();
  // Sends "JoinTable" for four players, the fee, "isPrivate" true; the create button stays off until the answer.
  void create();
  // Sends "JoinPrivateTable" with the typed code; an empty code does nothing.
  void join();
  // The code in what was typed: a whole invitation pasted from a friend's message gives the code it ends with.
  static std::string CodeOf(const std::string& typed);

  void OnEnable() override;
  void OnDisable() override;

 private:
  void OnExtensionResponse(const std::string& command, const protocol::ParamObject& data);
  // The request that carries a join: on a failure with no answer, `onFailure` runs while the screen is shown.
  void Send(const char* command, const protocol::ParamObject& parameters, void (PrivateTable::*onFailure)());
  void CreateEnded();  // the creation's answer or failure: the create button is usable again
  void CreateNotSent();
  void JoinNotSent();
  void ShowFee();
  void Warn(const std::string& text);

  ButtonBindings bindings_;
  SubscriptionId responses_ = 0;
  bool creating_ = false;  // a "JoinTable" of this screen awaits its answer
  bool joining_ = false;   // a "JoinPrivateTable" of this screen awaits its answer
};

}  // namespace ludo
