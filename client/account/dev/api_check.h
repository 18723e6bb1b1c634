// ApiCheck: development checks of the account service's login and sign-up paths; their answers go to the debug log.
#pragma once

#include <string>

#include "client/platform/component.h"
#include "client/platform/object.h"
#include "client/platform/routine.h"

namespace ludo {

class ApiCheck : public Component {
 public:
  // The test member of the checks: the settings "api-check-user" and "api-check-password". There is no built-in
  // one; with either empty the checks send nothing.
  static inline std::string testUserName, testPassword;

  std::string loginApi;   // base address + "/api/AccountAPI", taken when the component is made
  std::string signUpApi;  // base address + "/api/AccountAPI/User_Register"
  std::string secretKey;  // the API key
  std::string userName, passWord;

  // Set when first shown and kept; the component survives scene changes.
  static ApiCheck* instance() { return instance_.get(); }

  // Posts the test member's name and password to the login path; logs "loginRequest : " and the answer.
  void OnLogin();
  // Posts a sign-up of the test member (first name "test", last name "player") to the sign-up path; logs the
  // answer the same way.
  void Signup();
  // Match results are decided and recorded by the game server, never reported by a client: these log that the
  // report is refused and send nothing.
  static void OnWin(const std::string& user, bool winner);
  void OnSendWin(const std::string& user, bool winner);

  void Awake() override;
  void OnEnable() override;
  static void ResetClassState() { instance_ = Weak<ApiCheck>(); }

 private:
  Routine Send(std::string address);
  static inline Weak<ApiCheck> instance_;
};

// `body` with the values of secret keys (passwords, tokens, one-time codes) written as "***" when it is a JSON
// object, so that no answer puts a secret in the log; other text as it came.
std::string MaskSecrets(const std::string& body);

}  // namespace ludo
