// LoginManager: the login screen: sign-up, login and one-time-password forms, the terms toggle and the upgrade panel.
#pragma once

#include <string>

#include "client/platform/button.h"
#include "client/platform/component.h"
#include "client/platform/device.h"
#include "client/platform/event.h"
#include "client/platform/input_field.h"
#include "client/platform/object.h"
#include "client/platform/toggle.h"
#include "protocol/param_object.h"

namespace ludo {

class Node;

// Sign-up, login and OTP confirmation are extension requests inside the game zone. Before the first
// request the screen connects and logs into the zone as a guest; a confirmed member is then logged into
// the zone again under the account's name with the session token of the answer, and "Lobby" is loaded.
class LoginManager : public Component {
 public:
  // Preference keys: "tick" (int 0: the terms are accepted; absent otherwise) and "id" (the user name of
  // the last login with the password).
  static constexpr const char* kTickKey = "tick";
  static constexpr const char* kIdKey = "id";

  // Login form.
  InputField* playernameText = nullptr;
  InputField* passwordText = nullptr;
  // Sign-up form.
  InputField* newUserName = nullptr;
  InputField* newPassword = nullptr;
  InputField* newEmailId = nullptr;
  // One-time-password panel.
  InputField* otpText = nullptr;
  Toggle* tick = nullptr;  // terms and conditions

  Button* loginButton = nullptr;
  Button* signUpButton = nullptr;
  Button* verifyButton = nullptr;
  Button* otpBackButton = nullptr;    // closes the OTP panel, back to the forms
  Button* upgradeButton = nullptr;    // the upgrade panel's link to the store page
  Button* playLocalButton = nullptr;  // a local match without an account or a server
  Node* localSetup = nullptr;         // the local-match setup it opens

  Node* verifyOtpPanel = nullptr;
  Node* upgradeGame = nullptr;

  // Which request follows the connection step: "Login" (true) or "SignUp" (false).
  bool isLogin = false;
  // The avatar chosen in the avatar list, -1 when none.
  int playerProfileSelection = -1;

  // The login screen shown last, or null.
  static LoginManager* instance() { return instance_.get(); }
  static inline Event<int> OnAvatarSet;
  // Called by an avatar item of the avatar list with its avatar id.
  static void OnAvatarSelected(int avatarId);

  // Whether a screen of this size needs the notch margins: width / height below 0.5 or at least 2.0.
  static bool NeedsNotch(ScreenSize screen);

  // Controls.
  void OnLoginClick();
  void OnSignupClick();
  void OnVerifyButtonClick();
  void OnSignUpTC(bool value);
  void OnOpenLink();
  // Opens the local-match setup; the match then returns to this screen instead of the lobby.
  void OnPlayLocalClick();

  // Server answers (dispatched by command name while the screen is shown).
  void HandleLogin(const protocol::ParamObject& data);
  void HandleSignUp(const protocol::ParamObject& data);
  void HandleVerifyOtp(const protocol::ParamObject& data);

  void Awake() override;
  void OnEnable() override;
  void Start() override;
  void OnDisable() override;
  static void ResetClassState();

 private:
  // The connection step, then the request chosen by isLogin.
  void Connect();
  void SendRequest();
  void SendLogin();
  void OnSignUp();
  // After a confirmed login: zone logout, zone login under the member's name, then "Lobby".
  void ReLogin(bool storeId);
  void ShowUpgrade();
  void OnExtensionResponse(const std::string& command, const protocol::ParamObject& data);
  void OnConnectionLost();

  static inline Weak<LoginManager> instance_;
  ButtonBindings buttons_;
  SubscriptionId tickBinding_ = 0, responseBinding_ = 0, lostBinding_ = 0;
};

}  // namespace ludo
