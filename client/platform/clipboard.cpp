// The clipboard through SDL's video subsystem, which the window (or a test) has started.
#include "client/platform/clipboard.h"

#include <SDL.h>

namespace ludo {

std::string CopyToClipboard(const std::string& text) {
  // Without a display there is no clipboard to share with other programs: starting one here would only keep
  // the text inside this process.
  if (SDL_WasInit(SDL_INIT_VIDEO) == 0) return "no display is open";
  if (SDL_SetClipboardText(text.c_str()) != 0) return SDL_GetError();
  return "";
}

std::string ClipboardText() {
  if (SDL_WasInit(SDL_INIT_VIDEO) == 0) return "";
  char* text = SDL_GetClipboardText();
  std::string out = text ? text : "";
  SDL_free(text);
  return out;
}

}  // namespace ludo
