// EntryScreens: drives the entry screens like a member (press, type, read) on top of an engine fixture, with
// private user folders, a recorded browser and the app's scenes; shared by the scene and end-to-end tests.
#pragma once

#include <string>
#include <vector>

#include "client/core/user_data.h"
#include "client/platform/device.h"
#include "client/platform/input_field.h"
#include "client/platform/node.h"
#include "client/platform/paths.h"
#include "client/platform/prefs.h"
#include "client/platform/temp_folder.h"
#include "client/platform/text.h"
#include "client/scenes/all_scenes.h"

namespace ludo::testing {

template <class Base>
class EntryScreens : public Base {
 protected:
  EntryScreens() {
    SetUserFoldersRoot(folder_.path());
    PreferenceStore::ResetDefault();
    Device::ResetDefault();
    Device::Default().SetLauncher([this](const std::vector<std::string>& argv) {
      opened.push_back(argv.back());
      return std::string();
    });
    RegisterAllScenes();
    UserData::Reset();  // also links its reset into StaticState, which nothing else here would do
  }
  ~EntryScreens() override {
    Device::ResetDefault();
    PreferenceStore::ResetDefault();
    SetUserFoldersRoot({});
  }

  void ShowLogin() {
    this->engine().LoadSceneNow("Login");
    this->Frame();
  }

  // Focuses the field by pressing it and types `text` into it.
  void Fill(const std::string& field, const std::string& text) {
    this->Click(field);
    if (!text.empty()) this->Type(text);
  }
  // Presses the field and deletes what it holds, one character at a time.
  void Clear(const std::string& field) {
    this->Click(field);
    for (std::size_t n = Utf8Length(FieldText(field)); n > 0; --n) this->engine().input().Backspace();
    this->Frame();
  }
  std::string FieldText(const std::string& field) {
    Node* n = this->Find(field);
    return n ? n->template GetComponent<InputField>()->text() : "<missing " + field + ">";
  }

  bool WarningShown() { return this->Shown("WarningDialog"); }
  std::string Warning() { return WarningShown() ? this->TextOf("WarningMessage") : "<no warning>"; }
  bool SpinnerShown() { return this->Shown("Spinner"); }
  // The text of the newest notice on screen.
  std::string Notice() {
    Node* layer = this->Find("NoticeLayer");
    if (layer == nullptr) return "<no notice layer>";
    for (std::size_t i = layer->childCount(); i-- > 0;)
      if (layer->child(i)->activeSelf()) return layer->child(i)->template GetComponentInChildren<Text>()->text();
    return "<no notice>";
  }

  // Fills the login form (terms accepted unless told otherwise) and presses LOG IN.
  void PressLogin(const std::string& user, const std::string& password, bool acceptTerms = true) {
    if (acceptTerms) AcceptTerms();
    Fill("UserNameField", user);
    Fill("PasswordField", password);
    this->Click("LoginButton");
  }
  void PressSignUp(const std::string& user, const std::string& password, const std::string& email,
                   bool acceptTerms = true) {
    this->Click("SignUpTab");
    if (acceptTerms) AcceptTerms();
    Fill("NewUserNameField", user);
    Fill("NewPasswordField", password);
    Fill("EmailField", email);
    this->Click("SignUpButton");
  }
  // Switches the terms toggle on unless it already is.
  void AcceptTerms() {
    if (!PreferenceStore::Default().HasKey("tick")) this->Click("TermsToggle");
  }

  std::vector<std::string> opened;  // addresses handed to the system browser

 private:
  TempFolder folder_;
};

}  // namespace ludo::testing
