// The texts of service answers shown to the member: the "message" of a JSON answer, or the body as it came.
#pragma once

#include <string>

namespace ludo::account {

// The "message" of a JSON object answer; empty when the body is no such object.
std::string MessageOf(const std::string& body);
// The "message" of a JSON object answer, else the body itself.
std::string ServiceText(const std::string& body);

}  // namespace ludo::account
