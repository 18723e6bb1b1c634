// Reads the member-facing text out of a service answer.
#include "client/account/service_text.h"

#include <nlohmann/json.hpp>

namespace ludo::account {

std::string ServiceText(const std::string& body) {
  const nlohmann::json tree = nlohmann::json::parse(body, nullptr, /*allow_exceptions=*/false);
  if (tree.is_object()) {
    if (auto it = tree.find("message"); it != tree.end() && it->is_string()) return it->get<std::string>();
  }
  return body;
}

}  // namespace ludo::account
