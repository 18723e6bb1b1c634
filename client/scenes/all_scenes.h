// The scene registry of the app: every scene by name, and the scene the app opens first.
#pragma once

namespace ludo {

inline constexpr const char* kFirstScene = "Splash";

// Registers every scene of the client with the engine (once per process).
void RegisterAllScenes();

}  // namespace ludo
