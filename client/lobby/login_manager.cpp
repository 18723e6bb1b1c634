// The login screen's lifecycle, its controls, the connection step and the checks of both forms.
#include "client/lobby/login_manager.h"

#include "client/core/user_data.h"
#include "client/lobby/loader.h"
#include "client/lobby/login_texts.h"
#include "client/lobby/message_manager.h"
#include "client/lobby/show_error_message.h"
#include "client/lobby/store_links.h"
#include "client/net/sfs.h"
#include "client/net/sfs_config.h"
#include "client/platform/log.h"
#include "client/platform/node.h"
#include "client/platform/prefs.h"
#include "client/platform/static_state.h"
#include "protocol/lobby_names.h"

namespace ludo {

namespace names = protocol::lobby;

namespace {
const bool g_registered = StaticState::Register([] { LoginManager::ResetClassState(); });

// A field that is not set counts as empty, so the form checks also cover the pointers that
// SendLogin and OnSignUp dereference.
bool Empty(const InputField* field) { return field == nullptr || field->text().empty(); }

}  // namespace

void LoginManager::ResetClassState() {
  (void)g_registered;
  instance_ = {};
  // Drops the avatar listeners as well, so none registered before the reset is called after it.
  OnAvatarSet.Clear();
}

// The choice is kept on the current screen, if there is one; listeners are told in either case.
void LoginManager::OnAvatarSelected(int avatarId) {
  if (LoginManager* screen = instance()) screen->playerProfileSelection = avatarId;
  OnAvatarSet.Invoke(avatarId);
}

bool LoginManager::NeedsNotch(ScreenSize screen) {
  // Avoids a division by zero when no usable screen height is reported.
  if (screen.height <= 0) return false;
  const double ratio = static_cast<double>(screen.width) / static_cast<double>(screen.height);
  // The limits differ at the edge: 1080x2400 gives 0.45 and counts, 1080x1920 gives 0.5625 and
  // does not; exactly 0.5 does not count, while exactly 2.0 does.
  return ratio < 0.5 || ratio >= 2.0;
}

void LoginManager::Awake() { playerProfileSelection = -1; }

void LoginManager::OnEnable() {
  instance_ = Weak<LoginManager>(this);
  UserData::enableNotch = NeedsNotch(Device::Default().screenSize());
  // Both subscriptions capture this, so OnDisable must remove them before the screen can go away.
  responseBinding_ =
      SFS::ExtensionResponseReceived.Subscribe([this](const std::string& command, const protocol::ParamObject& data,
                                                      const RoomPtr&) { OnExtensionResponse(command, data); });
  lostBinding_ = SFS::ConnectionToServerLost.Subscribe([this](const std::string&) { OnConnectionLost(); });
  buttons_.Bind(loginButton, [this] { OnLoginClick(); });
  buttons_.Bind(signUpButton, [this] { OnSignupClick(); });
  buttons_.Bind(verifyButton, [this] { OnVerifyButtonClick(); });
  // Going back only hides the panel; the member record and the connection stay as they are.
  buttons_.Bind(otpBackButton, [this] {
    if (verifyOtpPanel) verifyOtpPanel->SetActive(false);
  });
  buttons_.Bind(upgradeButton, [this] { OnOpenLink(); });
  buttons_.Bind(playLocalButton, [this] { OnPlayLocalClick(); });
  if (tick) tickBinding_ = tick->onValueChanged.Subscribe([this](bool on) { OnSignUpTC(on); });
  // Each showing starts with no avatar chosen, also when the screen is shown again without a new
  // Awake.
  playerProfileSelection = -1;
}

void LoginManager::Start() {
  // The integrity check (Root) has logged its finding when the screen was shown.
  if (tick && PreferenceStore::Default().HasKey(kTickKey)) tick->isOn(true);
}

void LoginManager::OnDisable() {
  SFS::ExtensionResponseReceived.Unsubscribe(responseBinding_);
  SFS::ConnectionToServerLost.Unsubscribe(lostBinding_);
  buttons_.Clear();
  if (tick) tick->onValueChanged.Unsubscribe(tickBinding_);
}

// The key's presence is the acceptance of the terms; both forms and Start test it with HasKey, so
// the stored 0 carries no meaning. Unticking must delete the key, not write another value.
void LoginManager::OnSignUpTC(bool value) {
  if (value) PreferenceStore::Default().SetInt(kTickKey, 0);
  else PreferenceStore::Default().DeleteKey(kTickKey);
}

void LoginManager::OnOpenLink() { Device::Default().OpenURL(StoreLinks::AppPage()); }

void LoginManager::OnPlayLocalClick() {
  UserData::isLocal = true;
  UserData::isCom = false;
  // The lobby sets this to its own scene name when shown; a local game started here gets the login
  // screen as its home.
  UserData::homeScene = "Login";
  if (localSetup) localSetup->SetActive(true);
}

// The login form is checked before connecting, so an incomplete one brings up neither spinner nor
// connection.
void LoginManager::OnLoginClick() {
  if (Empty(playernameText)) return ShowErrorMessage::Show(login_texts::kWarning, login_texts::kEnterUsername);
  if (Empty(passwordText)) return ShowErrorMessage::Show(login_texts::kWarning, login_texts::kEnterPassword);
  if (!PreferenceStore::Default().HasKey(kTickKey))
    return ShowErrorMessage::Show(login_texts::kWarning, login_texts::kSelectTerms);
  // Remembered because the request leaves later, from SendRequest, once the connection and zone
  // steps are done.
  isLogin = true;
  Connect();
}

// Connects without looking at the form; OnSignUp checks the fields just before the request is
// built.
void LoginManager::OnSignupClick() {
  isLogin = false;
  Connect();
}

// Brings the connection to a login in the game zone from whatever state it is in, then calls
// SendRequest. Connecting, guest login and zone switch each continue through callbacks, so the
// request may leave well after the click.
void LoginManager::Connect() {
  Loader::Show();
  const std::string& zone = ZoneManager::gameZone;
  Weak<LoginManager> self(this);
  // The screen may be gone when the zone is reached; the request is then dropped.
  auto send = [self] {
    if (LoginManager* screen = self.get()) screen->SendRequest();
  };
  auto zoneFailed = [](const std::string& error) {
    Loader::Hide();
    Log("login screen: the game zone could not be reached: " + error);
  };
  // The account request names the member; until it is answered the connection is a guest's.
  auto guestLogin = [zone, send, zoneFailed] { SFS::Login("", SFS::ZonePassword(""), zone, send, zoneFailed); };
  // The cases run from the most complete state to the least, and each relies on those above having
  // failed: the second means logged in to another zone, the third connected without a login.
  if (SFS::connected() && SFS::userLoggedIn() && SFS::currentZone() == zone) return send();
  if (SFS::connected() && SFS::userLoggedIn()) return SFS::SwitchZone(zone, send, zoneFailed);
  if (SFS::connected()) return guestLogin();
  // From no connection the path is connect, guest login, then the account request.
  SFS::Connect(guestLogin, [](const std::string& error) {
    Loader::Hide();
    Log("login screen: no connection to the game server: " + error);
    MessageManager::Show(login_texts::kCheckConnection);
  });
}

void LoginManager::SendRequest() {
  if (isLogin) return SendLogin();
  OnSignUp();
}

// Reads both fields directly; OnLoginClick has checked them before it set isLogin.
void LoginManager::SendLogin() {
  protocol::ParamObject parameters;
  parameters.PutUtfString(names::key::kUserName, playernameText->text());
  parameters.PutUtfString(names::key::kPassword, passwordText->text());
  // The server can refuse a login over the version; HandleLogin then shows the upgrade panel.
  parameters.PutUtfString(names::key::kVersion, std::string(Device::Default().appVersion()));
  SFS::SendExtensionRequest(names::kLogin, parameters);
}

void LoginManager::OnSignUp() {
  // Connect has already put up the spinner, so each refused check must also take it down.
  auto refuse = [](const char* message) {
    ShowErrorMessage::Show(login_texts::kWarning, message);
    Loader::Hide();
  };
  if (Empty(newUserName)) return refuse(login_texts::kEnterUsername);
  if (Empty(newPassword)) return refuse(login_texts::kEnterPassword);
  if (Empty(newEmailId)) return refuse(login_texts::kEnterEmail);
  if (!PreferenceStore::Default().HasKey(kTickKey)) return refuse(login_texts::kSelectTerms);
  Device& device = Device::Default();
  protocol::ParamObject parameters;
  parameters.PutUtfString(names::key::kUserName, newUserName->text());
  // The form's one name serves as both the login name and the display name.
  parameters.PutUtfString(names::key::kName, newUserName->text());
  parameters.PutUtfString(names::key::kPassword, newPassword->text());
  parameters.PutUtfString(names::key::kEmail, newEmailId->text());
  parameters.PutUtfString(names::key::kDeviceType, std::string(device.deviceClass()));
  parameters.PutUtfString(names::key::kDeviceId, device.deviceIdentifier());
  parameters.PutUtfString(names::key::kVersion, std::string(device.appVersion()));
  SFS::SendExtensionRequest(names::kSignUp, parameters);
}

// The visible spinner stands for a pending request; without it a lost connection passes silently
// here, since the next click on either form connects anew.
void LoginManager::OnConnectionLost() {
  // A request in flight will never be answered: give the forms back instead of leaving the spinner up.
  if (!Loader::IsShown()) return;
  Loader::Hide();
  MessageManager::Show(login_texts::kCheckConnection);
}

}  // namespace ludo
