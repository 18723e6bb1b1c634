// ludo: the phone-style Ludo client. Reads its settings, then opens the window or writes a screenshot.
#include <SDL.h>

#include <cstdio>
#include <string>
#include <vector>

#include "client/app/app_settings.h"
#include "client/app/command_line.h"
#ifdef LUDO_DEV_TOOLS
#include "client/app/dev_tools_scene.h"
#endif
#include "client/app/run_loop.h"
#include "client/platform/engine.h"
#include "client/scenes/all_scenes.h"

// Runs the client from start to exit: declare settings, load them, parse what is left as options,
// apply the values, register scenes, then run the window or the screenshot. A wrong setting,
// option or scene ends with code 2, while the run functions supply the code otherwise. The order
// matters, since each step uses what the one before it produced.
int main(int argc, char** argv) {
  using namespace ludo;
  std::vector<std::string> args(argv + 1, argv + argc);
  Settings settings;
  DeclareClientSettings(settings);
#ifdef LUDO_DEV_TOOLS
  DeclareDevToolsSettings(settings);
#endif
  SettingsLoadResult loaded = settings.Load(args);
  if (!loaded.ok()) {
    std::fprintf(stderr, "ludo: %s\n", loaded.error.c_str());
    return 2;
  }
  // The parser sees only the arguments that the settings did not take, so a mistyped flag name is
  // reported here as an unknown option.
  CommandLine cl = ParseCommandLine(loaded.unused);
  if (!cl.error.empty()) {
    std::fprintf(stderr, "ludo: %s\n", cl.error.c_str());
    return 2;
  }
  // Help is answered before the values are applied, so a value that ApplyClientSettings refuses
  // does not block it.
  if (cl.mode == CommandLine::Mode::Help) {
    std::printf("%s\nSettings (flag --NAME VALUE, environment LUDO_NAME, or the settings file):\n%s",
                UsageText().c_str(), settings.HelpText().c_str());
    return 0;
  }
  if (std::string error = ApplyClientSettings(settings); !error.empty()) {
    std::fprintf(stderr, "ludo: %s\n", error.c_str());
    return 2;
  }
  RegisterAllScenes();
#ifdef LUDO_DEV_TOOLS
  ApplyDevToolsSettings(settings);
  RegisterDevToolsScene();
#endif

  RendererOptions options;
  options.fontPath = settings.Text("font");
  options.boldFontPath = settings.Text("bold-font");
  options.fallbackFontPath = settings.Text("fallback-font");
  options.devanagariFontPath = settings.Text("devanagari-font");
  options.windowWidth = settings.Int("window-width");
  options.windowHeight = settings.Int("window-height");

  // The same pixels everywhere: software drawing, and the offscreen driver kept off EGL.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  // The hints have to be set before the renderer is created, which happens inside the run
  // functions.
  int code = 0;
  if (cl.mode == CommandLine::Mode::Screenshot) {
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
    SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");  // a picture needs no sound device (the environment still wins)
    code = RunScreenshot(options, cl.scene, cl.screenshotFile, cl.frames);
  } else {
    std::string scene = cl.scene.empty() ? kFirstScene : cl.scene;
    // Checked before a window opens; RunScreenshot makes the same check for its own scene.
    if (!Engine::HasScene(scene)) {
      std::fprintf(stderr, "ludo: unknown scene '%s'\n", scene.c_str());
      return 2;
    }
    code = RunWindow(options, scene);
  }
  // By now the renderer and engine, locals of the run functions, are destroyed, so nothing of
  // theirs outlives SDL.
  SDL_Quit();
  return code;
}
