// AccountRoutes: registration, the checks in their order (key 401, token 401, member 403) and the error boundary.
#include "server/account/account_routes.h"

#include <optional>

#include "server/account/account_error.h"
#include "server/account/member_auth.h"
#include "server/ludo/name_rules.h"
#include "server/ludo/secrets.h"
#include "server/ludo/wall_clock.h"

namespace ludo::server::account {

namespace {

// Keeps the account service's routes and wraps each in a callable for the listener. A plain route
// goes through Serve, which returns its answer; a queued one goes through Start, which passes on
// an AccountReply for answering later. Both build the request on this thread's reader, run
// Authorize before the handler and turn anything thrown into an answer.
std::string RouteName(const std::string& method, const std::string& path) { return method + " " + path; }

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

void AccountRoutes::PostQueued(std::string path, Access access, QueuedWriteHandler handler) {
  // The empty braces leave the plain handler unset; the queued one being set is what makes Served
  // choose Start.
  routes_.push_back(Route{"POST", std::move(path), access, {}, std::move(handler)});
}

std::vector<AccountRoutes::ServedRoute> AccountRoutes::Served() const {
  std::vector<ServedRoute> served;
  // The lambdas keep this and a reference to the Route inside routes_, so the table must outlive
  // them and its entries must stay in place.
  for (const Route& route : routes_) {
    // Every read is a GET and every change a POST.
    if (route.queued)
      served.push_back({route.method, route.path, true, {},
                        [this, &route](const httplib::Request& http, AccountReply::Send send) {
                          Start(route, http, std::move(send));
                        }});
    else
      served.push_back({route.method, route.path, route.method == "POST",
                        [this, &route](const httplib::Request& http) { return Serve(route, http); }});
  }
  return served;
}

void AccountRoutes::Authorize(const Route& route, AccountRequest& request) const {
  if (api_key_hash_.empty()) throw AccountError(503, "account service not configured");
  if (!ApiKeyMatches(request.http().get_header_value("SecretKey"), api_key_hash_))
    throw AccountError(401, "wrong or missing SecretKey");
  // A route that asks for no token ends here with member() still at its defaults, id 0, so its
  // handler must not rely on it.
  if (!route.access.token) return;
  const auto member = TokenMember(request.reader(), BearerToken(request.http().get_header_value("Authorization")),
                                  ludo_ext::WallClockNow());
  if (!member) throw AccountError(401, "a live session token is needed (Authorization: Bearer ...)");
  if (route.access.member_field) {
    const std::string named = request.Field(route.access.member_field);
    if (named.empty()) throw AccountError(400, std::string(route.access.member_field) + " is missing");
    // Both names are folded before comparing, so spellings that fold alike count as the same
    // member.
    if (ludo_ext::FoldedUsername(named) != ludo_ext::FoldedUsername(member->username))
      throw AccountError(403, "the session token belongs to another member");
  }
  // Set last, so that a handler sees a member only after the token and any named field have
  // passed.
  request.set_member(*member);
}

AccountAnswer AccountRoutes::Serve(const Route& route, const httplib::Request& http) const {
  try {
    AccountRequest request(http, readers_->Get());
    // A read's statements see one commit (the token's member and its figures agree); a write's reads stay
    // short, and its own writes are on other connections.
    std::optional<store::ReadSnapshot> snapshot;
    // Opened before Authorize, so that the token look-up falls within the snapshot too. A POST
    // leaves it empty.
    if (route.method == "GET") snapshot.emplace(request.reader());
    Authorize(route, request);
    return route.handler(request);
  } catch (...) {
    return FailureAnswer(RouteName(route.method, route.path), std::current_exception());
  }
}

void AccountRoutes::Start(const Route& route, const httplib::Request& http, AccountReply::Send send) const {
  // Made outside the try block, so the catch can still answer when getting the reader or building
  // the request throws.
  AccountReply reply(std::move(send), RouteName(route.method, route.path));
  try {
    AccountRequest request(http, readers_->Get());
    Authorize(route, request);
    // The request is a local that ends with this call, so a handler must copy out whatever its
    // later write needs. The reply is passed without a move because the catch below may still use
    // it.
    route.queued(request, reply);
  } catch (...) {
    // Handlers queue their write last, so nothing else answers this request.
    reply.Fail(std::current_exception());
  }
}

}  // namespace ludo::server::account
