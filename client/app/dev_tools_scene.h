// The development app's "DevTools" scene: the connection's manual controls and test components on buttons.
#pragma once

namespace ludo {

void RegisterDevToolsScene();

}  // namespace ludo
