// The system clipboard of the window's display: put a text on it, read it back.
#pragma once

#include <string>

namespace ludo {

// Puts `text` on the clipboard. Returns "" once it is there, else why not (no display is open, say).
std::string CopyToClipboard(const std::string& text);
// The clipboard's text; empty when it holds none or no display is open.
std::string ClipboardText();

}  // namespace ludo
