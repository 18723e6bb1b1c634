// JSON text of stored data that cannot throw: bytes that are not UTF-8 become U+FFFD.
#pragma once

#include <nlohmann/json.hpp>
#include <string>

namespace ludo::server::ludo_ext {

// A row another writer left with bytes that are not UTF-8 must not fail an answer or a delivery.
inline std::string JsonText(const nlohmann::json& value) {
  return value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace ludo::server::ludo_ext
