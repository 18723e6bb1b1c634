// The local-match setup as a full-screen layer over another screen, with a title and a way back.
#pragma once

#include <functional>

#include "client/platform/node.h"

namespace ludo {

// Builds the hidden layer "LocalSetupOverlay" under `root` holding the setup panel; its close control
// ("CloseSetupButton") hides it and then calls `onClosed` when given.
Node* BuildLocalSetupOverlay(Node& root, std::function<void()> onClosed = {});

}  // namespace ludo
