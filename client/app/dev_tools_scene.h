// The development app's "DevTools" scene: the connection's manual controls and test components on buttons.
#pragma once

#include "client/platform/settings.h"

namespace ludo {

void RegisterDevToolsScene();
// The development tools' own settings: the test member of the account checks.
void DeclareDevToolsSettings(Settings& settings);
void ApplyDevToolsSettings(const Settings& settings);

}  // namespace ludo
