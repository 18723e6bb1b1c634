// The development checks: the login and sign-up requests in the shape the service's own clients send, logged.
#include "client/account/dev/api_check.h"

#include <algorithm>
#include <cctype>
#include <nlohmann/json.hpp>

#include "client/account/account_paths.h"
#include "client/account/account_request.h"
#include "client/core/user_data.h"
#include "client/net/sfs.h"
#include "client/platform/engine.h"
#include "client/platform/http_await.h"
#include "client/platform/log.h"
#include "client/platform/static_state.h"

namespace ludo {
namespace {

// Sends test login and sign-up requests and logs their answers after passing them through
// MaskSecrets. Awake copies the addresses, key and test member into the component, so the test
// settings must be in place before it runs. OnLogin and Signup each build a full address and leave
// the posting and logging to Send. OnWin and OnSendWin send nothing and only write a log line.
const bool g_registered = StaticState::Register([] { ApiCheck::ResetClassState(); });

bool IsSecretKey(std::string key) {
  // The key is a copy, so lowering it leaves the document alone. The unsigned char parameter
  // matters because tolower is undefined for negative values.
  std::transform(key.begin(), key.end(), key.begin(), [](unsigned char c) { return std::tolower(c); });
  for (const char* word : {"password", "token", "otp", "secret"})
    if (key.find(word) != std::string::npos) return true;
  return false;
}

// Changes the tree in place, going down through nested objects and arrays.
// {"Token":5,"user":{"name":"b"}} becomes {"Token":"***","user":{"name":"b"}}: a masked number
// turns into a string.
void Mask(nlohmann::json& node) {
  if (node.is_object()) {
    for (auto it = node.begin(); it != node.end(); ++it) {
      if (IsSecretKey(it.key()) && !it->is_structured()) *it = "***";
      else Mask(*it);
    }
  } else if (node.is_array()) {
    for (auto& element : node) Mask(element);
  }
}

}  // namespace

std::string MaskSecrets(const std::string& body) {
  nlohmann::json tree = nlohmann::json::parse(body, nullptr, /*allow_exceptions=*/false);
  if (!tree.is_structured()) return body;
  Mask(tree);
  // The replace handler substitutes invalid UTF-8, where the default one would throw; -1 keeps the
  // output on one line.
  return tree.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

void ApiCheck::Awake() {
  (void)g_registered;
  loginApi = account::Address(account::paths::kAccountLogin);
  signUpApi = account::Address(account::paths::kRegister);
  secretKey = UserData::secretKey();
  userName = testUserName;
  passWord = testPassword;
}

void ApiCheck::OnEnable() {
  // The first component shown stays the instance; a later one takes over only once the weak
  // reference is empty.
  if (!instance_) instance_ = Weak<ApiCheck>(this);
  if (Engine* engine = Engine::Current()) engine->DontDestroyOnLoad(node());
}

void ApiCheck::OnLogin() {
  if (userName.empty() || passWord.empty()) {
    Log("ApiCheck: no test member (set api-check-user and api-check-password); the login check sends nothing");
    return;
  }
  StartRoutine(Send(loginApi + "?userid=" + UrlEscape(userName) + "&password=" + UrlEscape(passWord)));
}

void ApiCheck::Signup() {
  if (userName.empty() || passWord.empty()) {
    Log("ApiCheck: no test member (set api-check-user and api-check-password); the sign-up check sends nothing");
    return;
  }
  StartRoutine(Send(signUpApi + "?username=" + UrlEscape(userName) + "&sponser_id=&firstname=test&lastname=player" +
                    "&password=" + UrlEscape(passWord) + "&email=" + UrlEscape(userName + "@example.org") +
                    "&mobile=9000000000"));
}

// `address` is taken by value so that the coroutine owns it. The request's status is not examined:
// the text is logged whether the service accepted or refused.
Routine ApiCheck::Send(std::string address) {
  auto request = account::QueryPost(std::move(address), /*cacheControl=*/false);
  co_await Sent(request);
  Log("loginRequest : " + MaskSecrets(request->text));
}

// Static so that a caller needs no component at hand; without an instance the call ends in a log
// line.
void ApiCheck::OnWin(const std::string& user, bool winner) {
  if (ApiCheck* check = instance()) {
    check->OnSendWin(user, winner);
  } else {
    Log("ApiCheck: no check component shown; no result report");
  }
}

void ApiCheck::OnSendWin(const std::string& user, bool winner) {
  Log("ApiCheck: the " + std::string(winner ? "win" : "loss") + " of " + user +
      " is not sent: match results are decided and recorded by the game server, never reported by a client");
}

}  // namespace ludo
