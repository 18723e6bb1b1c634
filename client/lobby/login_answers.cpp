// The login screen's handling of the "Login", "SignUp" and "VerifyOtp" answers and the re-login into the zone.
#include "client/core/user_data.h"
#include "client/lobby/loader.h"
#include "client/lobby/login_manager.h"
#include "client/lobby/login_texts.h"
#include "client/lobby/show_error_message.h"
#include "client/net/sfs.h"
#include "client/net/sfs_config.h"
#include "client/net/sfs_ext.h"
#include "client/platform/engine.h"
#include "client/platform/json_mapper.h"
#include "client/platform/log.h"
#include "client/platform/node.h"
#include "client/platform/prefs.h"
#include "protocol/lobby_names.h"

namespace ludo {

namespace names = protocol::lobby;

namespace {

// The member record of an answer into UserData; false (nothing changed) when the text is no record.
bool TakeMember(const std::string& json, bool withAmount) {
  // Parsing fills a local record first, so a failed parse cannot leave UserData half updated.
  UserDetail detail;
  if (!FromJsonText(json, detail, "member record")) return false;
  UserData::userdetail = detail;
  UserData::username = detail.username;
  UserData::name = detail.name;
  UserData::avatar = detail.profile;
  UserData::email = detail.email;
  // Sign-up asks for this copy and login does not; after a login the balance is found in
  // userdetail alone.
  if (withAmount) UserData::amount = static_cast<double>(detail.amount);
  return true;
}

void Refused(const std::string& message) {
  ShowErrorMessage::Show(login_texts::kWarning, message);
  Loader::Hide();
}

}  // namespace

// The subscription delivers extension responses by command name; commands other than these three
// are ignored here.
void LoginManager::OnExtensionResponse(const std::string& command, const protocol::ParamObject& data) {
  if (command == names::kLogin) return HandleLogin(data);
  if (command == names::kSignUp) return HandleSignUp(data);
  if (command == names::kVerifyOtp) return HandleVerifyOtp(data);
}

// The checks run in a fixed order: refusal, unreadable record, unverified member. Only an answer
// that passes all of them stores a token and moves on to the zone login.
void LoginManager::HandleLogin(const protocol::ParamObject& data) {
  const std::string record = SFSExt::GetString(data, names::key::kLoginData);
  const std::string message = SFSExt::GetString(data, names::key::kMessage);
  if (!data.GetBool(names::key::kStatus)) {
    // A refusal over the app version opens the upgrade panel in place of the server's message.
    if (data.GetBool(names::key::kVersionError)) {
      ShowUpgrade();
      Loader::Hide();
      return;
    }
    return Refused(message);
  }
  if (!TakeMember(record, false)) return Refused(login_texts::kUnreadableRecord);
  // An unverified member stops here, without a stored token or a zone login. TakeMember has
  // already filled UserData::username, which OnVerifyButtonClick sends with the code.
  if (!UserData::userdetail->otpVerified) {
    Loader::Hide();
    if (verifyOtpPanel) verifyOtpPanel->SetActive(true);
    return;
  }
  // Stored before ReLogin, so the token is in place when the login under the member's name starts.
  SFS::sessionToken(SFSExt::GetString(data, names::key::kSessionToken));
  ReLogin(true);
}

void LoginManager::HandleSignUp(const protocol::ParamObject& data) {
  const std::string record = SFSExt::GetString(data, names::key::kUserData);
  const std::string message = SFSExt::GetString(data, names::key::kMessage);
  if (!data.GetBool(names::key::kStatus)) {
    Loader::Hide();
    if (data.GetBool(names::key::kVersionError)) return ShowUpgrade();
    return ShowErrorMessage::Show(login_texts::kWarning, message);
  }
  // A successful sign-up yields no session yet: the token is taken from the later "VerifyOtp"
  // answer.
  if (!TakeMember(record, true)) return Refused(login_texts::kUnreadableRecord);
  if (verifyOtpPanel) verifyOtpPanel->SetActive(true);
  Loader::Hide();
}

void LoginManager::OnVerifyButtonClick() {
  if (otpText == nullptr || otpText->text().empty())
    return ShowErrorMessage::Show(login_texts::kWarning, login_texts::kEnterOtp);
  protocol::ParamObject parameters;
  parameters.PutUtfString(names::key::kOtp, otpText->text());
  // The name comes from the last accepted "Login" or "SignUp" record, not from the form, whose
  // text may have changed since.
  parameters.PutUtfString(names::key::kUserName, UserData::username);
  SFS::SendExtensionRequest(names::kVerifyOtp, parameters);
}

void LoginManager::HandleVerifyOtp(const protocol::ParamObject& data) {
  if (!data.GetBool(names::key::kStatus)) return Refused(SFSExt::GetString(data, names::key::kMessage));
  SFS::sessionToken(SFSExt::GetString(data, names::key::kSessionToken));
  // With false the username is not written under kIdKey on this path; only a direct login stores
  // it.
  ReLogin(false);
}

// Replaces the connection's current login with the member's own. The steps are chained through
// callbacks: logout, login under UserData::username, then the "Lobby" scene. A failure at either
// step hides the spinner and leaves the login screen in place.
void LoginManager::ReLogin(bool storeId) {
  // Only static state is touched from here on: the callbacks may outlive the screen.
  auto failed = [](const std::string& error) {
    Loader::Hide();
    Log("login screen: the zone login under the member's name failed: " + error);
  };
  auto entered = [storeId] {
    // Written only once the zone has accepted the member, so a failed login leaves the stored name
    // as it was.
    if (storeId && UserData::userdetail) PreferenceStore::Default().SetString(kIdKey, UserData::userdetail->username);
    if (Engine* engine = Engine::Current()) engine->LoadScene("Lobby");
  };
  SFS::Logout(
      [entered, failed] {
        // Runs after the logout has finished, since the connection must drop its old user before
        // it takes the new one.
        SFS::Login(UserData::username, SFS::ZonePassword(UserData::username), ZoneManager::gameZone, entered, failed);
      },
      failed);
}

void LoginManager::ShowUpgrade() {
  // Does nothing when the panel is already open, so repeated version refusals do not activate it
  // again.
  if (upgradeGame && !upgradeGame->activeSelf()) upgradeGame->SetActive(true);
}

}  // namespace ludo
