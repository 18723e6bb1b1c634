// AccountRequest: the form of the body read once, field look-ups that prefer the body to the query.
#include "server/account/account_request.h"

#include "protocol/utf8.h"
#include "server/account/account_error.h"

namespace ludo::server::account {

AccountRequest::AccountRequest(const httplib::Request& http, store::SqliteConnection& reader)
    : http_(http), reader_(reader) {
  if (http.get_header_value("Content-Type").rfind("application/x-www-form-urlencoded", 0) == 0)
    httplib::detail::parse_query_text(http.body, form_);
}

bool AccountRequest::Has(std::string_view name) const {
  const std::string key(name);
  return form_.count(key) > 0 || http_.has_param(key.c_str());
}

std::string AccountRequest::Field(std::string_view name) const {
  const std::string key(name);
  const auto in_form = form_.find(key);
  std::string value = in_form != form_.end() ? in_form->second : http_.get_param_value(key.c_str());
  if (!protocol::IsValidUtf8(value)) throw AccountError(400, key + " is not valid UTF-8 text");
  return value;
}

}  // namespace ludo::server::account
