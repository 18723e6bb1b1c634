// AccountAnswer: the status, body and type a route of the account service answers with.
#pragma once

#include <nlohmann/json.hpp>
#include <string>

namespace ludo::server::account {

struct AccountAnswer {
  int status = 200;
  std::string body;
  std::string content_type = "application/json";

  static AccountAnswer Json(const nlohmann::json& value) { return {200, value.dump(), "application/json"}; }
  // A plain text the client shows as a notice.
  static AccountAnswer Text(std::string text) { return {200, std::move(text), "text/plain; charset=utf-8"}; }
};

}  // namespace ludo::server::account
