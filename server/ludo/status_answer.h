// The common answer of a command: "status" with a "message" the client shows.
#pragma once

#include <string>

#include "protocol/lobby_names.h"
#include "protocol/param_object.h"

namespace ludo::server::ludo_ext {

// The answer to an inactive (e.g. banned) member's login or reward collection.
inline constexpr const char* kAccountInactive = "This account is not active. Please contact support.";

inline protocol::ParamObject StatusAnswer(bool status, std::string message) {
  protocol::ParamObject o;
  o.PutBool(protocol::lobby::key::kStatus, status);
  o.PutUtfString(protocol::lobby::key::kMessage, std::move(message));
  return o;
}

}  // namespace ludo::server::ludo_ext
