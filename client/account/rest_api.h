// RestAPI: small fire-and-forget requests with callbacks, and texts fetched once and kept for the whole process.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "client/common/common_mono.h"
#include "client/platform/http.h"
#include "client/platform/http_await.h"
#include "client/platform/json_mapper.h"

namespace ludo {

class RestAPI {
 public:
  using Callback = std::function<void(const std::string&)>;

  // Each request kind starts its transfer on the routine host when it is made; the caller does not wait.
  // On completion the success callback gets the body when the transfer reported no error, else the failure
  // callback gets the error text. None of them adds the API key header.
  struct Get {
    Get(std::string url, Callback successCallback, Callback failureCallback);
    std::string url;
    Callback successCallback, failureCallback;
  };
  struct Post {
    Post(std::string url, std::vector<HttpField> form, Callback successCallback, Callback failureCallback);
    std::string url;
    std::vector<HttpField> form;
    Callback successCallback, failureCallback;
  };
  // The typed POST: the body is read into an R first; a body that is not such a record calls nothing.
  template <JsonRecord R>
  struct TypedPost {
    TypedPost(std::string url, std::vector<HttpField> form, std::function<void(const R&)> successCallback,
              Callback failureCallback);
    std::string url;
    std::vector<HttpField> form;
    std::function<void(const R&)> successCallback;
    Callback failureCallback;
  };
  // Posts `form` once per key: the JSON value at `keyInResponse` of the answer, its double quotes removed,
  // becomes the saved text of `keyToAccess`. Until it arrives (or when the answer is unreadable) the saved
  // text is empty; a key already saved or pending sends nothing.
  struct SaveStringValue {
    SaveStringValue(std::string url, std::vector<HttpField> form, std::string keyToAccess, std::string keyInResponse);
    std::string url;
    std::vector<HttpField> form;
    std::string keyToAccess, keyInResponse;
  };

  // The saved texts, kept for the life of the process.
  static std::map<std::string, std::string>& savedStrings();
  // The text saved under `keyToAccess`, empty when there is none (yet).
  static std::string GetSavedStringValue(const std::string& keyToAccess);

  static void ResetClassState() { savedStrings().clear(); }

 private:
  static Routine Transfer(std::shared_ptr<HttpRequest> request, Callback successCallback, Callback failureCallback);
  template <JsonRecord R>
  static Routine TypedTransfer(std::shared_ptr<HttpRequest> request, std::function<void(const R&)> successCallback,
                               Callback failureCallback);
};

template <JsonRecord R>
RestAPI::TypedPost<R>::TypedPost(std::string url_, std::vector<HttpField> form_,
                                 std::function<void(const R&)> successCallback_, Callback failureCallback_)
    : url(std::move(url_)),
      form(std::move(form_)),
      successCallback(std::move(successCallback_)),
      failureCallback(std::move(failureCallback_)) {
  CommonMono::Run(TypedTransfer<R>(HttpRequest::Post(url, form), successCallback, failureCallback));
}

template <JsonRecord R>
Routine RestAPI::TypedTransfer(std::shared_ptr<HttpRequest> request, std::function<void(const R&)> successCallback,
                               Callback failureCallback) {
  co_await Sent(request);
  R record{};
  if (!FromJsonText(request->text, record, "RestAPI answer")) co_return;
  if (request->error.empty()) {
    if (successCallback) successCallback(record);
  } else if (failureCallback) {
    failureCallback(request->error);
  }
}

}  // namespace ludo
