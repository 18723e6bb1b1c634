// AccountRoutes: the route table of the account web service; each endpoint file adds its routes with one call.
#pragma once

#include <httplib.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "server/account/account_answer.h"
#include "server/account/account_reply.h"
#include "server/account/account_request.h"
#include "server/account/money_settings.h"
#include "server/store/sqlite_connection.h"

namespace ludo::server::account {

// Who may ask: every request carries the API key; most carry a member's bearer session token too, and
// most of those name the member in a field that must be the token's member.
struct Access {
  bool token = true;
  const char* member_field = nullptr;  // e.g. "userid"; none: the token's member is the one asked about

  static Access KeyOnly() { return {false, nullptr}; }
  static Access TokenMember() { return {true, nullptr}; }
  static Access MemberNamedBy(const char* field) { return {true, field}; }
};

struct AccountServiceSettings {
  // The "SecretKey" every request must carry (28 digits or capital letters); empty: every request is
  // refused with 503, the service being off.
  std::string api_key;
  // The payment gateway's order page the activation page leads to; empty: the local test gateway's page.
  std::string payment_gateway_address = {};
  // Password hashes (Argon2id) computed at once, on the HTTP listener's workers.
  unsigned password_jobs = 2;
  MoneySettings money{};  // withdrawals and e-pins
  // Help desk tickets of one member in any 24 hours, counted with its lobby support queries.
  std::int32_t tickets_per_day = 20;
  std::int32_t activation_amount = 500;  // the membership's price the local test gateway shows
};

using AccountHandler = std::function<AccountAnswer(AccountRequest&)>;
// A write answered once its group commit is on disk: it checks the request, queues the write and returns
// at once; the reply is sent later, from the writer. It runs on the listener's io thread, so it never waits.
using QueuedWriteHandler = std::function<void(AccountRequest&, AccountReply)>;

class AccountRoutes {
 public:
  // db_path: the store's SQLite file, already made and migrated by SqliteStore.
  AccountRoutes(AccountServiceSettings settings, std::string db_path);

  void Get(std::string path, Access access, AccountHandler handler);
  void Post(std::string path, Access access, AccountHandler handler);
  void PostQueued(std::string path, Access access, QueuedWriteHandler handler);

  // The store's file, for an endpoint file that opens its own writer.
  const std::string& db_path() const { return db_path_; }
  const AccountServiceSettings& settings() const { return settings_; }
  // A route as the HTTP listener serves it: the key and token checks first, then the route, inside the
  // error boundary (a refusal answers its status; a busy or failing store 503; anything else 500, logged
  // once). `writes`: it may wait (a password hash, the store's write lock), so the listener runs it off its
  // io threads. A queued write has `start` instead of `serve`. The table must outlive the listener's serving.
  struct ServedRoute {
    std::string method, path;
    bool writes = false;
    std::function<AccountAnswer(const httplib::Request&)> serve;
    std::function<void(const httplib::Request&, AccountReply::Send)> start = {};
  };
  std::vector<ServedRoute> Served() const;

 private:
  struct Route {
    std::string method, path;
    Access access;
    AccountHandler handler;
    QueuedWriteHandler queued = {};
  };
  AccountAnswer Serve(const Route& route, const httplib::Request& http) const;
  void Start(const Route& route, const httplib::Request& http, AccountReply::Send send) const;
  void Authorize(const Route& route, AccountRequest& request) const;

  AccountServiceSettings settings_;
  std::string api_key_hash_;  // of settings_.api_key; empty when there is none
  std::string db_path_;
  std::shared_ptr<store::ReaderPerThread> readers_;
  std::vector<Route> routes_;
};

}  // namespace ludo::server::account
