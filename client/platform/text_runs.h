// Text in glyph runs: each run of a line is measured and drawn with the first font that has its glyphs
// (the main font, then the fallbacks: Chinese and Japanese, Devanagari), so no character draws as a box.
#pragma once

#include <SDL.h>
#include <SDL_ttf.h>

#include <array>
#include <cstddef>
#include <string>
#include <vector>

namespace ludo {

// A main font and its fallbacks, tried in order (null where a fallback font is not installed).
struct FontChain {
  static constexpr std::size_t kMaxFallbacks = 2;
  TTF_Font* main = nullptr;
  std::array<TTF_Font*, kMaxFallbacks> fallbacks{};
};

// The fallbacks, in the order tried: the script SDL_ttf's HarfBuzz shapes each one's runs as (null: the
// common rules, which Chinese and Japanese need no more than), and what provides the font.
struct FallbackFont {
  const char* script;  // an ISO 15924 code
  const char* package;
  const char* covers;
};
inline constexpr FallbackFont kFallbackFonts[FontChain::kMaxFallbacks] = {
    {nullptr, "fonts-wqy-microhei", "Chinese and Japanese"},
    // Without its script a vowel sign is not moved before its consonant, nor a reph above the next one.
    {"Deva", "fonts-lohit-deva", "Devanagari"},
};
// Opens fallback number `index` from its file at a size, as text is drawn with it; null when it cannot.
TTF_Font* OpenFallback(std::size_t index, const std::string& path, int size, bool bold);

struct TextRun {
  std::string text;
  TTF_Font* font = nullptr;
};

// Splits UTF-8 text into runs of one font each: the main font wherever it has the glyph (and wherever
// no font has it, so the main font's box marks the gap), otherwise the first fallback that has it.
std::vector<TextRun> SplitRuns(const std::string& text, const FontChain& fonts);
// The width of the text drawn in runs, in pixels.
int MeasureRuns(const std::string& text, const FontChain& fonts);
// One line drawn in runs on a common baseline; the caller frees the surface. Null on failure.
SDL_Surface* RenderRuns(const std::string& text, const FontChain& fonts, SDL_Color color);
// The one font that lays out wrapped text: the main font when no character needs a fallback, else the
// fallback the first such character needs (the fallbacks have Latin letters as well).
TTF_Font* WrapFont(const std::string& text, const FontChain& fonts);

}  // namespace ludo
