// Text in glyph runs: code points decoded from UTF-8, grouped by the font that has them, measured and blitted.
#include "client/platform/text_runs.h"

#include <algorithm>

namespace ludo {
namespace {

// The code point starting at `i` and its length in bytes; a broken sequence reads as one byte U+FFFD.
std::pair<Uint32, std::size_t> DecodeAt(const std::string& s, std::size_t i) {
  const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
  const unsigned char lead = byte(i);
  if (lead < 0x80) return {lead, 1};
  // A byte from 0x80 to 0xBF can only continue a sequence, so as a lead it gets length 0 and
  // becomes U+FFFD on the next line. The size test there also keeps a sequence cut off by the end
  // of the string from being read past it.
  const std::size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 0;
  if (length == 0 || i + length > s.size()) return {0xFFFD, 1};
  // The shift leaves just the payload bits of the lead byte: for length 3 the mask is 0x0F. Bytes
  // E2 96 BE start as 2, then each continuation byte adds six bits, giving 0x96 and finally
  // 0x25BE.
  Uint32 cp = lead & (0x7F >> length);
  for (std::size_t k = 1; k < length; ++k) {
    if ((byte(i + k) & 0xC0) != 0x80) return {0xFFFD, 1};
    cp = (cp << 6) | (byte(i + k) & 0x3F);
  }
  return {cp, length};
}

// Skips null fallbacks and ends at the main font, so the result is non-null as long as
// `fonts.main` is.
TTF_Font* FontFor(Uint32 cp, const FontChain& fonts) {
  if (TTF_GlyphIsProvided32(fonts.main, cp)) return fonts.main;
  for (TTF_Font* fallback : fonts.fallbacks)
    if (fallback != nullptr && TTF_GlyphIsProvided32(fallback, cp)) return fallback;
  return fonts.main;
}

}  // namespace

TTF_Font* OpenFallback(std::size_t index, const std::string& path, int size, bool bold) {
  TTF_Font* font = TTF_OpenFont(path.c_str(), size);
  if (font && bold) TTF_SetFontStyle(font, TTF_STYLE_BOLD);
  if (font && kFallbackFonts[index].script) TTF_SetFontScriptName(font, kFallbackFonts[index].script);
  return font;
}

// Compares each character with the last run only, so a font can return in a later run and the runs
// joined in order give back the input. A broken byte picks its font as U+FFFD but is copied
// unchanged.
std::vector<TextRun> SplitRuns(const std::string& text, const FontChain& fonts) {
  std::vector<TextRun> runs;
  for (std::size_t i = 0; i < text.size();) {
    const auto [cp, length] = DecodeAt(text, i);
    TTF_Font* font = FontFor(cp, fonts);
    if (runs.empty() || runs.back().font != font) runs.push_back({{}, font});
    runs.back().text.append(text, i, length);
    i += length;
  }
  return runs;
}

TTF_Font* WrapFont(const std::string& text, const FontChain& fonts) {
  for (std::size_t i = 0; i < text.size();) {
    const auto [cp, length] = DecodeAt(text, i);
    if (TTF_Font* font = FontFor(cp, fonts); font != fonts.main) return font;
    i += length;
  }
  return fonts.main;
}

int MeasureRuns(const std::string& text, const FontChain& fonts) {
  int total = 0;
  for (const TextRun& run : SplitRuns(text, fonts)) {
    int w = 0, h = 0;
    // A run that fails to measure adds no width; the others still count.
    if (TTF_SizeUTF8(run.font, run.text.c_str(), &w, &h) == 0) total += w;
  }
  return total;
}

SDL_Surface* RenderRuns(const std::string& text, const FontChain& fonts, SDL_Color color) {
  const std::vector<TextRun> runs = SplitRuns(text, fonts);
  // Empty text is drawn as one space, which gives the caller a surface to free instead of null.
  if (runs.empty()) return TTF_RenderUTF8_Blended(fonts.main, " ", color);
  if (runs.size() == 1) return TTF_RenderUTF8_Blended(runs.front().font, text.c_str(), color);
  std::vector<SDL_Surface*> parts;
  int width = 0, ascent = 0, descent = 0;
  for (const TextRun& run : runs) {
    SDL_Surface* part = TTF_RenderUTF8_Blended(run.font, run.text.c_str(), color);
    // A failed part is stored as null too, because the blit loop pairs `parts[i]` with `runs[i]`.
    parts.push_back(part);
    if (part == nullptr) continue;
    width += part->w;
    ascent = std::max(ascent, TTF_FontAscent(run.font));
    // Ascent and descent are maximised separately so that baselines, not tops, line up. With
    // ascents 20 and 24 and heights 26 and 28, the descents are 6 and 4: the line is 30 high, and
    // the parts go at y 4 and 0.
    descent = std::max(descent, part->h - TTF_FontAscent(run.font));
  }
  SDL_Surface* line = SDL_CreateRGBSurfaceWithFormat(0, std::max(1, width), std::max(1, ascent + descent), 32,
                                                     SDL_PIXELFORMAT_ARGB8888);
  int x = 0;
  for (std::size_t i = 0; i < parts.size(); ++i) {
    SDL_Surface* part = parts[i];
    if (part == nullptr) continue;
    if (line) {
      // Runs sit side by side on one baseline; they do not overlap, so each is copied as it is.
      SDL_SetSurfaceBlendMode(part, SDL_BLENDMODE_NONE);
      SDL_Rect at{x, ascent - TTF_FontAscent(runs[i].font), part->w, part->h};
      SDL_BlitSurface(part, nullptr, line, &at);
    }
    x += part->w;
    // Freed even when `line` could not be created, since the parts belong to this function.
    SDL_FreeSurface(part);
  }
  return line;
}

}  // namespace ludo
