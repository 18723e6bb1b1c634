// The app's life-cycle events from SDL (background, foreground, termination) handed to the engine.
#pragma once

#include <SDL.h>

#include "client/platform/engine.h"

namespace ludo {

// Reports a life-cycle event to `engine` and returns true; returns false for any other event. Going to
// the background is a phone's "will enter background" or a minimised window; coming back is "did enter
// foreground" or a restored window. The system ending the app is reported as quit.
bool DispatchAppEvent(const SDL_Event& event, Engine& engine);

}  // namespace ludo
