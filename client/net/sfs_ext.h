// SFSExt: reading optional texts of a ParamObject and the text dumps written in the connection's diagnostic lines.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "client/gameclient/game_client_types.h"
#include "protocol/param_object.h"

namespace ludo {

class SFSExt {
 public:
  // The utf string under `key`; "" when the key name is empty, the key is absent or holds another type.
  static std::string GetString(const protocol::ParamObject& object, std::string_view key);

  // One line per key in key order: "[type] key: value\n"; array elements each follow a line break.
  // The values of secret keys (see IsSecretKey) are written as "***".
  static std::string GetDumpFull(const protocol::ParamObject& object);
  // "\nType: <kind>\nParams: " followed by "\n<name> <value>" for each field the notification carries.
  static std::string GetDumpFull(const gameclient::Event& notification);
  // The concatenation of "\n" + element over all elements.
  static std::string GetCollectionDump(const std::vector<std::string>& elements);

  // Keys whose values never reach a log line: passwords, one-time passwords and session tokens.
  static bool IsSecretKey(std::string_view key);
  static constexpr std::string_view kMasked = "***";
};

}  // namespace ludo
