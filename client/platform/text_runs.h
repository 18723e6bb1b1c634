// Text in glyph runs: each run of a line is measured and drawn with the first font that has its glyphs
// (the main font, then the fallback that covers Chinese and Japanese), so no character draws as a box.
#pragma once

#include <SDL.h>
#include <SDL_ttf.h>

#include <string>
#include <vector>

namespace ludo {

// A main font and its fallback (none when the fallback font is not installed).
struct FontChain {
  TTF_Font* main = nullptr;
  TTF_Font* fallback = nullptr;
};

struct TextRun {
  std::string text;
  TTF_Font* font = nullptr;
};

// Splits UTF-8 text into runs of one font each: the main font wherever it has the glyph (and wherever
// neither font has it, so the main font's box marks the gap), otherwise the fallback.
std::vector<TextRun> SplitRuns(const std::string& text, const FontChain& fonts);
// The width of the text drawn in runs, in pixels.
int MeasureRuns(const std::string& text, const FontChain& fonts);
// One line drawn in runs on a common baseline; the caller frees the surface. Null on failure.
SDL_Surface* RenderRuns(const std::string& text, const FontChain& fonts, SDL_Color color);
// Whether some character of the text needs the fallback font.
bool NeedsFallback(const std::string& text, const FontChain& fonts);

}  // namespace ludo
