// Reads the member-facing text out of a service answer.
#include "client/account/service_text.h"

#include <nlohmann/json.hpp>

namespace ludo::account {

std::string MessageOf(const std::string& body) {
  const nlohmann::json tree = nlohmann::json::parse(body, nullptr, /*allow_exceptions=*/false);
  if (!tree.is_object()) return {};
  auto it = tree.find("message");
  return it != tree.end() && it->is_string() ? it->get<std::string>() : std::string();
}

std::string ServiceText(const std::string& body) {
  std::string message = MessageOf(body);
  return message.empty() ? body : message;
}

}  // namespace ludo::account
