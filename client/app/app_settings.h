// The client's settings: every host, address and key the app takes from defaults, file, environment or flags.
#pragma once

#include <string>

#include "client/platform/settings.h"

namespace ludo {

// Declares every client setting with its loopback-deployment default.
void DeclareClientSettings(Settings& settings);
// Hands the loaded values to the parts of the client that use them; a non-empty answer is a bad value.
std::string ApplyClientSettings(const Settings& settings);

}  // namespace ludo
