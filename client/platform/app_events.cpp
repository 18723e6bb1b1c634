// SDL's life-cycle and window events mapped to Engine::ApplicationPause and Engine::ApplicationQuit.
#include "client/platform/app_events.h"

namespace ludo {

bool DispatchAppEvent(const SDL_Event& event, Engine& engine) {
  switch (event.type) {
    case SDL_APP_WILLENTERBACKGROUND: engine.ApplicationPause(true); return true;
    case SDL_APP_DIDENTERFOREGROUND: engine.ApplicationPause(false); return true;
    case SDL_APP_TERMINATING: engine.ApplicationQuit(); return true;
    case SDL_WINDOWEVENT:
      if (event.window.event == SDL_WINDOWEVENT_MINIMIZED) {
        engine.ApplicationPause(true);
        return true;
      }
      // Also sent when a maximised window is restored; the engine reports only a change.
      if (event.window.event == SDL_WINDOWEVENT_RESTORED) {
        engine.ApplicationPause(false);
        return true;
      }
      return false;
    default: return false;
  }
}

}  // namespace ludo
