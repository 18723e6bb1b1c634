// The request kinds of RestAPI and the process-wide saved texts.
#include "client/account/rest_api.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <optional>

#include "client/platform/log.h"
#include "client/platform/static_state.h"

namespace ludo {
namespace {
const bool g_registered = StaticState::Register([] { RestAPI::ResetClassState(); });

// The answer's value at `key` as JSON text without its double quotes; none when the body is unreadable.
std::optional<std::string> SavedText(const std::string& body, const std::string& key) {
  // With exceptions off, an unreadable body gives a discarded value, which is no object, so the
  // next line returns none.
  const nlohmann::json tree = nlohmann::json::parse(body, nullptr, /*allow_exceptions=*/false);
  if (!tree.is_object() || !tree.contains(key)) return std::nullopt;
  // dump() makes text of any JSON type: 42 gives 42, and "abc" gives its quoted form, from which
  // the quotes are then removed. Inner quotes go too, so {"a":1} is saved as {a:1}.
  std::string text = tree[key].dump();
  std::erase(text, '"');
  return text;
}

// The parameters are taken by value because the routine can outlast the SaveStringValue that
// started it.
Routine SaveAnswer(std::shared_ptr<HttpRequest> request, std::string keyToAccess, std::string keyInResponse) {
  co_await Sent(request);
  if (std::optional<std::string> text = SavedText(request->text, keyInResponse))
    RestAPI::savedStrings()[keyToAccess] = std::move(*text);
  else
    Log("RestAPI: the answer for \"" + keyToAccess + "\" has no readable \"" + keyInResponse + "\"");
}

}  // namespace

std::map<std::string, std::string>& RestAPI::savedStrings() {
  (void)g_registered;
  // Built on the first call, so it does not depend on the order in which static objects are
  // initialised.
  static std::map<std::string, std::string> saved;
  return saved;
}

std::string RestAPI::GetSavedStringValue(const std::string& keyToAccess) {
  auto& saved = savedStrings();
  // find() is used because operator[] would insert the missing key, and SaveStringValue would then
  // take it as already requested. A missing key and a pending one both give an empty string.
  auto it = saved.find(keyToAccess);
  return it == saved.end() ? std::string() : it->second;
}

Routine RestAPI::Transfer(std::shared_ptr<HttpRequest> request, Callback successCallback, Callback failureCallback) {
  co_await Sent(request);
  // The request's `error` text alone picks the callback, so at most one of the two runs; an unset
  // callback is skipped.
  if (request->error.empty()) {
    if (successCallback) successCallback(request->text);
  } else if (failureCallback) {
    failureCallback(request->error);
  }
}

RestAPI::Get::Get(std::string url_, Callback successCallback_, Callback failureCallback_)
    : url(std::move(url_)), successCallback(std::move(successCallback_)), failureCallback(std::move(failureCallback_)) {
  // The parameters have been moved from by now, so the members are used. Transfer takes its own
  // copies of the callbacks and does not need this object afterwards.
  CommonMono::Run(Transfer(HttpRequest::Get(url), successCallback, failureCallback));
}

RestAPI::Post::Post(std::string url_, std::vector<HttpField> form_, Callback successCallback_,
                    Callback failureCallback_)
    : url(std::move(url_)),
      form(std::move(form_)),
      successCallback(std::move(successCallback_)),
      failureCallback(std::move(failureCallback_)) {
  CommonMono::Run(Transfer(HttpRequest::Post(url, form), successCallback, failureCallback));
}

RestAPI::SaveStringValue::SaveStringValue(std::string url_, std::vector<HttpField> form_, std::string keyToAccess_,
                                          std::string keyInResponse_)
    : url(std::move(url_)),
      form(std::move(form_)),
      keyToAccess(std::move(keyToAccess_)),
      keyInResponse(std::move(keyInResponse_)) {
  auto& saved = savedStrings();
  // Any entry counts, pending or filled, so a key already present is not requested again.
  if (saved.contains(keyToAccess)) return;
  saved[keyToAccess] = "";  // pending: a second request for the key sends nothing
  CommonMono::Run(SaveAnswer(HttpRequest::Post(url, form), keyToAccess, keyInResponse));
}

}  // namespace ludo
