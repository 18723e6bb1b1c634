// Calls the registration of each scene; each scene's layout lives in its own file.
#include "client/scenes/all_scenes.h"

namespace ludo {

void RegisterLobbyScene();
void RegisterSplashScene();
void RegisterLoginScene();
void RegisterMainScene();
void RegisterMultiplayerBotScene();
void RegisterTournamentScene();
void RegisterMenusScene();

void RegisterAllScenes() {
  static bool done = false;
  if (done) return;
  done = true;
  RegisterLobbyScene();
  RegisterSplashScene();
  RegisterLoginScene();
  RegisterMainScene();
  RegisterMultiplayerBotScene();
  RegisterTournamentScene();
  RegisterMenusScene();
}

}  // namespace ludo
