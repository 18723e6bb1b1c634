// Builds the account requests with their headers and reads their answers; addresses and bodies are never logged.
#include "client/account/account_request.h"

#include "client/core/user_data.h"
#include "client/net/sfs.h"
#include "client/platform/log.h"

namespace ludo::account {
namespace {

// Turns paths and values into full addresses, wraps them in GET or POST requests with the member
// headers, and checks the answers. Nothing is sent here: a caller builds a request, awaits it,
// then hands its text to the readers, which parse first and look for the expected key second. The
// base address and session token are read while the request is being built, so a request keeps the
// values of that moment.
constexpr const char* kFormType = "application/x-www-form-urlencoded";

// Without a session token the Authorization header is left out altogether rather than sent with an
// empty value. The key is a parameter because a screen may use its own copy.
void AddMemberHeaders(HttpRequest& request, const std::string& secretKey) {
  request.headers.push_back({"SecretKey", secretKey});
  // Proves who the member is: the service serves a member's records only to that member's session.
  if (SFS::hasSessionToken()) request.headers.push_back({"Authorization", "Bearer " + SFS::sessionToken()});
}

std::shared_ptr<HttpRequest> Post(std::string address, std::vector<HttpField> form, bool cacheControl) {
  auto request = HttpRequest::Post(std::move(address), std::move(form));
  AddMemberHeaders(*request, UserData::secretKey());
  if (cacheControl) request->headers.push_back({"Cache-Control", "no-cache"});
  request->headers.push_back({"Content-Type", kFormType});
  return request;
}

}  // namespace

const std::string& MemberName() { return UserData::username; }

std::string Address(std::string_view path) { return SFS::databaseAddress() + std::string(path); }

// Only `value` is escaped, since the "?" and "=" in `path` must keep their meaning. A name "a&b"
// is sent as "a%26b" and so cannot start a second parameter.
std::string Address(std::string_view path, std::string_view value) {
  std::string address = SFS::databaseAddress();
  address.append(path);
  address += UrlEscape(value);
  return address;
}

// `path` must not have a query of its own, because the first field is joined with "?". Fields a=1
// and b=2 give "?a=1&b=2"; an empty `query` adds nothing.
std::string QueryAddress(std::string_view path, const std::vector<HttpField>& query) {
  std::string address = SFS::databaseAddress();
  address.append(path);
  char separator = '?';
  for (const HttpField& field : query) {
    address += separator;
    address += UrlEscape(field.name);
    address += '=';
    address += UrlEscape(field.value);
    separator = '&';
  }
  return address;
}

std::shared_ptr<HttpRequest> MemberGet(std::string_view path, const std::string& secretKey) {
  auto request = HttpRequest::Get(Address(path, MemberName()));
  AddMemberHeaders(*request, secretKey);
  return request;
}

std::shared_ptr<HttpRequest> MemberGet(std::string_view path) { return MemberGet(path, UserData::secretKey()); }

std::shared_ptr<HttpRequest> FormPost(std::string address, std::vector<HttpField> form) {
  return Post(std::move(address), std::move(form), true);
}

std::shared_ptr<HttpRequest> QueryPost(std::string address, bool cacheControl) {
  return Post(std::move(address), {}, cacheControl);
}

bool ParseAnswer(std::string_view body, nlohmann::json& tree, std::string_view what) {
  // With exceptions off, malformed text gives a discarded value, which is not an object. Broken
  // JSON, a bare array and a bare number therefore all fail the same check below.
  tree = nlohmann::json::parse(body, nullptr, /*allow_exceptions=*/false);
  if (tree.is_object()) return true;
  Log(std::string(what) + ": the answer is not a JSON object");
  return false;
}

namespace {
bool HoldsWhere(const nlohmann::json& tree, const char* key, std::string_view what, bool objectToo) {
  auto it = tree.find(key);
  // An empty array counts as held, so a list with no entries is a valid answer; null, a string or
  // a number under the key counts as missing.
  if (it != tree.end() && (it->is_array() || (objectToo && it->is_object()))) return true;
  Log(std::string(what) + ": the answer has no \"" + key + "\"");
  return false;
}
}  // namespace

bool Holds(const nlohmann::json& tree, const char* key, std::string_view what) {
  return HoldsWhere(tree, key, what, true);
}

bool HoldsList(const nlohmann::json& tree, const char* key, std::string_view what) {
  return HoldsWhere(tree, key, what, false);
}

// {"message":"Saved"} gives "Saved". Plain text, broken JSON and an object whose "message" is not
// a string come back unchanged.
std::string NoticeText(std::string_view body) {
  const nlohmann::json tree = nlohmann::json::parse(body, nullptr, /*allow_exceptions=*/false);
  if (tree.is_object())
    if (auto it = tree.find("message"); it != tree.end() && it->is_string()) return it->get<std::string>();
  return std::string(body);
}

}  // namespace ludo::account
