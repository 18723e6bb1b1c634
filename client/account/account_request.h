// The account web service's requests in the common shape: addresses, headers, the member name, and answer reading.
#pragma once

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "client/platform/http.h"
#include "client/platform/json_mapper.h"

namespace ludo::account {

// The member every request names: the name of the game-server login.
const std::string& MemberName();

// The service's base address + `path`.
std::string Address(std::string_view path);
// The service's base address + `path` + the percent-encoded `value` (the member name after the path's last "=").
std::string Address(std::string_view path, std::string_view value);
// The service's base address + `path` + "?" + the fields as "key=value" joined by "&", each percent-encoded.
std::string QueryAddress(std::string_view path, const std::vector<HttpField>& query);

// A GET of `path` + the member name, with the "SecretKey" header (`secretKey`, the API key unless a screen
// keeps its own copy) and the member's bearer session token.
std::shared_ptr<HttpRequest> MemberGet(std::string_view path, const std::string& secretKey);
std::shared_ptr<HttpRequest> MemberGet(std::string_view path);
// A URL-encoded POST of `form` to `address` with "SecretKey", "Cache-Control: no-cache", "Content-Type:
// application/x-www-form-urlencoded" and the bearer token.
std::shared_ptr<HttpRequest> FormPost(std::string address, std::vector<HttpField> form);
// A POST with an empty body to `address` (values in its query) and the same headers; `cacheControl` false for
// the development checks, which send no "Cache-Control".
std::shared_ptr<HttpRequest> QueryPost(std::string address, bool cacheControl = true);

// Step 1 of the common answer order: no answer at all, or an HTTP error status.
inline bool Failed(const HttpRequest& request) { return request.isNetworkError || request.isHttpError; }

// Step 2: parses `body`; false, with a log line naming `what`, when it is not a JSON object.
bool ParseAnswer(std::string_view body, nlohmann::json& tree, std::string_view what);
// Whether the answer holds its record or list: the top-level key `key` with an object or an array (an answer
// without it is no answer). False with a log line otherwise.
bool Holds(const nlohmann::json& tree, const char* key, std::string_view what);
// The same for a list only: the key must hold an array.
bool HoldsList(const nlohmann::json& tree, const char* key, std::string_view what);
// Parses `body` and reads it into `record`; with `required`, that key must be held (see Holds).
template <JsonRecord R>
bool ReadAnswer(std::string_view body, R& record, std::string_view what, const char* required = nullptr) {
  nlohmann::json tree;
  return ParseAnswer(body, tree, what) && (required == nullptr || Holds(tree, required, what)) &&
         FromJson(tree, record, what);
}

// The same for an answer whose `list` key must hold an array (the list screens' answers).
template <JsonRecord R>
bool ReadList(std::string_view body, R& record, std::string_view what, const char* list) {
  nlohmann::json tree;
  return ParseAnswer(body, tree, what) && HoldsList(tree, list, what) && FromJson(tree, record, what);
}

// The text of an answer shown to the member as a notice: the "message" of a JSON object that carries one (the
// service's answers and refusals), otherwise the body as it is.
std::string NoticeText(std::string_view body);

// The record of an answer that is a bare JSON array: the body is read as {"Items": body}.
template <class Row>
struct Wrapped {
  std::vector<Row> Items;
  void Map(JsonFields& f) { f("Items", Items); }
};
template <class Row>
bool ReadWrapped(std::string_view body, Wrapped<Row>& record, std::string_view what) {
  std::string wrapped = "{\"Items\":";
  wrapped.append(body);
  wrapped += '}';
  return ReadList(wrapped, record, what, "Items");
}

}  // namespace ludo::account
