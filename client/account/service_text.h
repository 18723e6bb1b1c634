// The text of a service answer shown to the member: the "message" of a JSON answer, or the body as it came.
#pragma once

#include <string>

namespace ludo::account {

// `body` when it is plain text; the value of "message" when it is a JSON object that has one.
std::string ServiceText(const std::string& body);

}  // namespace ludo::account
