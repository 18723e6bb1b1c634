// Switching the login card between its two forms.
#include "client/lobby/login_tabs.h"

#include "client/platform/node.h"

namespace ludo {

// Connects the two tab buttons to the switch between login and sign-up forms while the component
// is enabled. Each press ends in Choose, which activates one form, deactivates the other and
// recolours both tabs.
void LoginTabs::OnEnable() {
  if (login.button) loginBinding_ = login.button->AddListener([this] { ShowLogin(); });
  if (signUp.button) signUpBinding_ = signUp.button->AddListener([this] { ShowSignUp(); });
  // Repaints from the remembered choice, so a card hidden on the sign-up tab comes back on it.
  Choose(showingLogin_);
}

void LoginTabs::OnDisable() {
  if (login.button) login.button->RemoveListener(loginBinding_);
  if (signUp.button) signUp.button->RemoveListener(signUpBinding_);
}

void LoginTabs::Choose(bool loginTab) {
  showingLogin_ = loginTab;
  auto paint = [this](Tab& tab, bool chosen) {
    if (tab.form) tab.form->SetActive(chosen);
    if (tab.face) tab.face->color(chosen ? chosenFace : idleFace);
    if (tab.label) tab.label->color(chosen ? chosenLabel : idleLabel);
  };
  paint(login, loginTab);
  paint(signUp, !loginTab);
}

}  // namespace ludo
