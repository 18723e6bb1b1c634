// AccountRoutes: registration, the checks in their order (key 401, token 401, member 403) and the error boundary.
#include "server/account/account_routes.h"

#include <system_error>

#include "server/account/account_error.h"
#include "server/account/member_auth.h"
#include "server/core/log.h"
#include "server/ludo/name_rules.h"
#include "server/ludo/secrets.h"
#include "server/ludo/wall_clock.h"

namespace ludo::server::account {

namespace {

constexpr std::size_t kMaxBodyBytes = 64 * 1024;

void AnswerMessage(httplib::Response& res, int status, const std::string& message) {
  res.status = status;
  res.set_content(nlohmann::json{{"message", message}}.dump(), "application/json");
}

}  // namespace

AccountRoutes::AccountRoutes(AccountServiceSettings settings, std::string db_path)
    : settings_(std::move(settings)),
      api_key_hash_(settings_.api_key.empty() ? "" : ludo_ext::HashSecret(settings_.api_key)),
      db_path_(std::move(db_path)),
      readers_(std::make_shared<store::ReaderPerThread>(db_path_)) {}

void AccountRoutes::Get(std::string path, Access access, AccountHandler handler) {
  routes_.push_back(Route{"GET", std::move(path), access, std::move(handler)});
}

void AccountRoutes::Post(std::string path, Access access, AccountHandler handler) {
  routes_.push_back(Route{"POST", std::move(path), access, std::move(handler)});
}

void AccountRoutes::Install(httplib::Server& server) const {
  server.set_keep_alive_max_count(settings_.keep_alive_requests);
  // The largest form any endpoint takes is a few kilobytes.
  server.set_payload_max_length(kMaxBodyBytes);
  for (const Route& route : routes_) {
    auto serve = [this, route](const httplib::Request& http, httplib::Response& res) { Serve(route, http, res); };
    if (route.method == "GET")
      server.Get(route.path, serve);
    else
      server.Post(route.path, serve);
  }
}

void AccountRoutes::Authorize(const Route& route, AccountRequest& request) const {
  if (api_key_hash_.empty()) throw AccountError(503, "account service not configured");
  if (!ApiKeyMatches(request.http().get_header_value("SecretKey"), api_key_hash_))
    throw AccountError(401, "wrong or missing SecretKey");
  if (!route.access.token) return;
  const auto member = TokenMember(request.reader(), BearerToken(request.http().get_header_value("Authorization")),
                                  ludo_ext::WallClockNow());
  if (!member) throw AccountError(401, "a live session token is needed (Authorization: Bearer ...)");
  if (route.access.member_field) {
    const std::string named = request.Field(route.access.member_field);
    if (named.empty()) throw AccountError(400, std::string(route.access.member_field) + " is missing");
    if (ludo_ext::FoldedUsername(named) != ludo_ext::FoldedUsername(member->username))
      throw AccountError(403, "the session token belongs to another member");
  }
  request.set_member(*member);
}

void AccountRoutes::Serve(const Route& route, const httplib::Request& http, httplib::Response& res) const {
  // The log names the method and path only: queries may carry passwords.
  try {
    AccountRequest request(http, readers_->Get());
    Authorize(route, request);
    AccountAnswer answer = route.handler(request);
    res.status = answer.status;
    res.set_content(std::move(answer.body), answer.content_type.c_str());
  } catch (const AccountError& e) {
    AnswerMessage(res, e.status(), e.what());
  } catch (const std::system_error& e) {
    const bool busy = e.code() == std::errc::resource_unavailable_try_again;
    if (!busy) LogLine("account request " + route.method + " " + route.path + " failed: " + e.what());
    AnswerMessage(res, busy ? 503 : 500, busy ? "the store is busy, please try again" : "the request failed");
  } catch (const store::StoreError& e) {
    LogLine("account request " + route.method + " " + route.path + " met a store error: " + e.what());
    AnswerMessage(res, 503, "the store is unavailable, please try again later");
  } catch (const std::exception& e) {
    LogLine("account request " + route.method + " " + route.path + " failed: " + e.what());
    AnswerMessage(res, 500, "the request failed");
  }
}

}  // namespace ludo::server::account
