// AccountRequest: what a route of the account service sees of one request: its values, its member, the store.
#pragma once

#include <httplib.h>

#include <cstdint>
#include <string>
#include <string_view>

#include "server/store/sqlite_connection.h"

namespace ludo::server::account {

// The member whose bearer session token the request carries.
struct AuthenticatedMember {
  std::int64_t id = 0;
  std::string username;
  std::string token_hash;  // how the sessions table stores the token
};

class AccountRequest {
 public:
  AccountRequest(const httplib::Request& http, store::SqliteConnection& reader);

  // The value of a form field of the body or, when the body has none, of the query key, percent-decoded;
  // empty when neither has it. Throws AccountError 400 when it is not valid UTF-8.
  std::string Field(std::string_view name) const;
  bool Has(std::string_view name) const;
  // Set before the route runs when its access asks for a token.
  const AuthenticatedMember& member() const { return member_; }
  void set_member(AuthenticatedMember member) { member_ = std::move(member); }
  // This thread's read-only connection to the store (a snapshot per statement; see SqliteConnection).
  store::SqliteConnection& reader() const { return reader_; }
  const httplib::Request& http() const { return http_; }

 private:
  const httplib::Request& http_;
  store::SqliteConnection& reader_;
  httplib::Params form_;  // the URL-encoded body's fields, when the body is a form
  AuthenticatedMember member_;
};


}  // namespace ludo::server::account
