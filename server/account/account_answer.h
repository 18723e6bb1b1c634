// AccountAnswer: the status, body and type a route of the account service answers with.
#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

namespace ludo::server::account {

struct AccountAnswer {
  int status = 200;
  std::string body;
  std::string content_type = "application/json";
  std::vector<std::pair<std::string, std::string>> headers = {};  // beside the type and length

  static AccountAnswer Json(const nlohmann::json& value) { return {200, value.dump(), "application/json"}; }
  // A plain text the client shows as a notice.
  static AccountAnswer Text(std::string text) { return {200, std::move(text), "text/plain; charset=utf-8"}; }
};

}  // namespace ludo::server::account
