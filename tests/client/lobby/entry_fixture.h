// EntryFixture: the scripted-peer fixture with the app's scenes, private user folders and helpers for the entry screens.
#pragma once

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "client/core/user_data.h"
#include "client/net/net_fixture.h"
#include "client/platform/device.h"
#include "client/platform/input_field.h"
#include "client/platform/paths.h"
#include "client/platform/prefs.h"
#include "client/platform/temp_folder.h"
#include "client/scenes/all_scenes.h"
#include "protocol/messages.h"

namespace ludo::testing {

class EntryFixture : public NetFixture {
 protected:
  EntryFixture() {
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
  ~EntryFixture() override {
    Device::ResetDefault();
    PreferenceStore::ResetDefault();
    SetUserFoldersRoot({});
  }

  void ShowLogin() {
    engine().LoadSceneNow("Login");
    Frame();
  }

  // Focuses the field by pressing it and types `text` into it.
  void Fill(const std::string& field, const std::string& text) {
    Click(field);
    if (!text.empty()) Type(text);
  }

  // Gives the peer and the client a few rounds to exchange anything still under way (to show that nothing comes).
  void Settle(int rounds = 30) {
    for (int i = 0; i < rounds; ++i) {
      peer.Poll();
      Frame(0);
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
  }

  std::string FieldText(const std::string& field) {
    Node* n = Find(field);
    return n ? n->GetComponent<InputField>()->text() : "<missing " + field + ">";
  }

  bool WarningShown() { return Shown("WarningDialog"); }
  std::string Warning() { return WarningShown() ? TextOf("WarningMessage") : "<no warning>"; }
  bool SpinnerShown() { return Shown("Spinner"); }
  // The text of the newest notice on screen.
  std::string Notice() {
    Node* layer = Find("NoticeLayer");
    if (layer == nullptr) return "<no notice layer>";
    for (std::size_t i = layer->childCount(); i-- > 0;)
      if (layer->child(i)->activeSelf()) return layer->child(i)->GetComponentInChildren<Text>()->text();
    return "<no notice>";
  }

  std::vector<protocol::ExtensionRequest> Requests(const std::string& command) {
    std::vector<protocol::ExtensionRequest> out;
    for (auto& r : peer.ReceivedOf<protocol::ExtensionRequest>())
      if (r.command == command) out.push_back(r);
    return out;
  }
  // Pumps until the peer has received a `command` request; returns it (or fails the test).
  protocol::ExtensionRequest AwaitRequest(const std::string& command) {
    EXPECT_TRUE(PumpUntil([&] { return !Requests(command).empty(); })) << "no " << command << " request";
    auto all = Requests(command);
    return all.empty() ? protocol::ExtensionRequest{} : all.back();
  }
  // The peer answers `command`; pumps until the client has delivered the answer.
  void Answer(const std::string& command, const protocol::ParamObject& params) {
    bool delivered = false;
    auto id = SFS::ExtensionResponseReceived.Subscribe(
        [&](const std::string& c, const protocol::ParamObject&, const RoomPtr&) { delivered = delivered || c == command; });
    peer.Send(protocol::ExtensionResponse{command, protocol::kNoRoom, params});
    EXPECT_TRUE(PumpUntil([&] { return delivered; }));
    SFS::ExtensionResponseReceived.Unsubscribe(id);
    Frame();
  }

  static protocol::ParamObject Status(bool status, const std::string& message = "") {
    protocol::ParamObject o;
    o.PutBool("status", status);
    o.PutUtfString("message", message);
    o.PutBool("versionError", false);
    return o;
  }
  // A member record as the server writes it.
  static std::string Record(const std::string& username, bool verified, int amount = 0) {
    return R"({"username":")" + username + R"(","name":")" + username + R"(","profile":"https://example.org/a.png",)" +
           R"("email":")" + username + R"(@example.org","amount":)" + std::to_string(amount) +
           R"(,"otpVerified":)" + (verified ? "true" : "false") + "}";
  }

  // Fills the login form (terms accepted unless told otherwise) and presses LOG IN.
  void PressLogin(const std::string& user, const std::string& password, bool acceptTerms = true) {
    if (acceptTerms) Click("TermsToggle");
    Fill("UserNameField", user);
    Fill("PasswordField", password);
    Click("LoginButton");
  }
  void PressSignUp(const std::string& user, const std::string& password, const std::string& email,
                   bool acceptTerms = true) {
    Click("SignUpTab");
    if (acceptTerms) Click("TermsToggle");
    Fill("NewUserNameField", user);
    Fill("NewPasswordField", password);
    Fill("EmailField", email);
    Click("SignUpButton");
  }

  std::vector<std::string> opened;  // addresses handed to the system browser

 private:
  TempFolder folder_;
};

}  // namespace ludo::testing
