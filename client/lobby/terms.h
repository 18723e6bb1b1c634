// Terms: the terms and conditions of the login screen in a panel of their own, read before they are accepted.
#pragma once

#include "client/platform/button.h"
#include "client/platform/component.h"
#include "client/platform/toggle.h"

namespace ludo {

class Node;

class Terms : public Component {
 public:
  // The terms as the panel shows them.
  static constexpr const char* kText =
      "Ludo is played for money. By creating an account or logging in you agree that:\n"
      "- you are 18 or older and play with one account, your own;\n"
      "- an entry fee is taken from your wallet when a match starts, and prizes go to the winners' wallets;\n"
      "- the server rolls every die and decides every move; a turn left to run out is missed;\n"
      "- cheating, shared accounts and automated play close the account, and its balance is held for review;\n"
      "- withdrawals are paid to the bank details of the account holder once the identity is checked.";

  Button* openButton = nullptr;    // shows `panel`
  Node* panel = nullptr;           // the terms
  Button* acceptButton = nullptr;  // ticks `tick` and closes the panel
  Button* closeButton = nullptr;   // closes the panel and changes nothing
  Toggle* tick = nullptr;          // the screen's terms toggle

  void Open();
  void Accept();
  void Close();

  void OnEnable() override;
  void OnDisable() override;

 private:
  ButtonBindings bindings_;
};

}  // namespace ludo
