// LoginTabs: the two tabs of the login screen's card; one shows the login form, the other the sign-up form.
#pragma once

#include "client/platform/button.h"
#include "client/platform/component.h"
#include "client/platform/image.h"
#include "client/platform/text.h"

namespace ludo {

class Node;

class LoginTabs : public Component {
 public:
  struct Tab {
    Button* button = nullptr;
    Node* form = nullptr;
    Image* face = nullptr;  // coloured while the tab is chosen
    Text* label = nullptr;
  };
  Tab login;
  Tab signUp;
  // The look of the chosen tab and of the other one (set by the scene).
  Color chosenFace, idleFace, chosenLabel, idleLabel;

  void ShowLogin() { Choose(true); }
  void ShowSignUp() { Choose(false); }
  bool showingLogin() const { return showingLogin_; }

  void OnEnable() override;
  void OnDisable() override;

 private:
  void Choose(bool loginTab);
  bool showingLogin_ = true;
  SubscriptionId loginBinding_ = 0, signUpBinding_ = 0;
};

}  // namespace ludo
