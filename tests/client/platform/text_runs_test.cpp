// Glyph runs: which font draws which characters, broken UTF-8 kept whole, runs measured together, and
// Devanagari shaped.
#include "client/platform/text_runs.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>

#include "client/platform/renderer.h"

namespace ludo {
namespace {

class TextRunsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(TTF_Init(), 0) << TTF_GetError();
    const RendererOptions paths;
    fonts_.main = TTF_OpenFont(paths.fontPath.c_str(), 24);
    fonts_.fallbacks[0] = cjk_ = OpenFallback(0, paths.fallbackFontPath, 24, false);
    fonts_.fallbacks[1] = deva_ = OpenFallback(1, paths.devanagariFontPath, 24, false);
    ASSERT_NE(fonts_.main, nullptr) << TTF_GetError();
    ASSERT_NE(cjk_, nullptr) << "the fallback font (fonts-wqy-microhei) is installed by install-deps.sh";
    ASSERT_NE(deva_, nullptr) << "the Devanagari font (fonts-lohit-deva) is installed by install-deps.sh";
  }
  void TearDown() override {
    if (fonts_.main) TTF_CloseFont(fonts_.main);
    for (TTF_Font* fallback : fonts_.fallbacks)
      if (fallback) TTF_CloseFont(fallback);
    TTF_Quit();
  }
  int Width(TTF_Font* font, const std::string& text) {
    int w = 0, h = 0;
    TTF_SizeUTF8(font, text.c_str(), &w, &h);
    return w;
  }
  std::string Joined(const std::vector<TextRun>& runs) {
    std::string all;
    for (const TextRun& run : runs) all += run.text;
    return all;
  }
  FontChain fonts_;
  TTF_Font* cjk_ = nullptr;
  TTF_Font* deva_ = nullptr;
};

TEST_F(TextRunsTest, LatinStaysWithTheMainFontAndOtherScriptsGoToTheFallbackThatHasThem) {
  enum Font { kMain, kCjk, kDeva };
  const struct {
    std::string text;
    std::vector<std::pair<std::string, Font>> runs;
  } kCases[] = {
      {"Maximilian", {{"Maximilian", kMain}}},
      {"\xE7\x8E\x8B\xE5\xB0\x8F\xE6\x98\x8E", {{"\xE7\x8E\x8B\xE5\xB0\x8F\xE6\x98\x8E", kCjk}}},
      {"Kei \xE3\x81\x95\xE3\x82\x93 2", {{"Kei ", kMain}, {"\xE3\x81\x95\xE3\x82\x93", kCjk}, {" 2", kMain}}},
      {"\xE7\x94\xB0x\xE4\xB8\xAD", {{"\xE7\x94\xB0", kCjk}, {"x", kMain}, {"\xE4\xB8\xAD", kCjk}}},
      {"रवि कुमार", {{"रवि", kDeva}, {" ", kMain}, {"कुमार", kDeva}}},
      {"Ravi रवि", {{"Ravi ", kMain}, {"रवि", kDeva}}},
      {"王 रवि", {{"王", kCjk}, {" ", kMain}, {"रवि", kDeva}}},
      {"", {}},
  };
  const TTF_Font* const kFonts[] = {fonts_.main, cjk_, deva_};
  for (const auto& c : kCases) {
    const std::vector<TextRun> runs = SplitRuns(c.text, fonts_);
    ASSERT_EQ(runs.size(), c.runs.size()) << c.text;
    for (std::size_t i = 0; i < runs.size(); ++i) {
      EXPECT_EQ(runs[i].text, c.runs[i].first) << c.text;
      EXPECT_EQ(runs[i].font, kFonts[c.runs[i].second]) << c.text << " run " << i;
    }
    // Wrapped text takes the font of the first run that needs a fallback.
    const auto needs = std::find_if(c.runs.begin(), c.runs.end(), [](const auto& r) { return r.second != kMain; });
    EXPECT_EQ(WrapFont(c.text, fonts_), kFonts[needs == c.runs.end() ? kMain : needs->second]) << c.text;
  }
}

TEST_F(TextRunsTest, DevanagariIsShapedIntoItsConjunctsAndRephs) {
  // KA + VIRAMA + SSA is one conjunct glyph, narrower than KA and SSA side by side.
  EXPECT_LT(MeasureRuns("क्ष", fonts_), Width(deva_, "क") + Width(deva_, "ष"));
  // RA + VIRAMA before a consonant is a reph, a mark above it that takes no room of its own: shaped under
  // Devanagari's rules only.
  EXPECT_EQ(MeasureRuns("र्म", fonts_), Width(deva_, "म"));
  SDL_Surface* line = RenderRuns("नमस्ते", fonts_, SDL_Color{255, 255, 255, 255});
  ASSERT_NE(line, nullptr);
  EXPECT_EQ(line->w, MeasureRuns("नमस्ते", fonts_));
  SDL_FreeSurface(line);
}

TEST_F(TextRunsTest, TextCutInsideACharacterOrBrokenBytesKeepEveryByteAndStillDraws) {
  const std::string kBroken[] = {
      "\xE7\x8E",      // cut inside a Chinese character
      "ab\xE7",        // the lead byte alone at the end
      "\x80\x80x",     // continuation bytes without a lead
      "\xF0\x9F\x8E",  // a four-byte sequence cut short
      "\xE7\x8E"
      "abc",                      // cut, then more text
      std::string(3000, '\xE7'),  // many lead bytes: one step each, no quadratic walk
  };
  for (const std::string& text : kBroken) {
    const std::vector<TextRun> runs = SplitRuns(text, fonts_);
    EXPECT_EQ(Joined(runs), text);
    EXPECT_GE(MeasureRuns(text, fonts_), 0);
    SDL_Surface* line = RenderRuns(text, fonts_, SDL_Color{255, 255, 255, 255});
    if (line) SDL_FreeSurface(line);
  }
}

TEST_F(TextRunsTest, WithoutAFallbackEverythingIsTheMainFonts) {
  const FontChain alone{fonts_.main, {}};
  const std::vector<TextRun> runs = SplitRuns(
      "a\xE7\x8E\x8B"
      "b",
      alone);
  ASSERT_EQ(runs.size(), 1u);
  EXPECT_EQ(runs[0].font, fonts_.main);
  EXPECT_EQ(WrapFont("\xE7\x8E\x8B", alone), fonts_.main);
}

TEST_F(TextRunsTest, MixedTextIsMeasuredAsItsRunsAndDrawnOnOneLineOfThatWidth) {
  const std::string mixed = "Kei \xE3\x81\x95\xE3\x82\x93";
  int latin = 0, kana = 0, h = 0;
  TTF_SizeUTF8(fonts_.main, "Kei ", &latin, &h);
  TTF_SizeUTF8(cjk_, "\xE3\x81\x95\xE3\x82\x93", &kana, &h);
  EXPECT_EQ(MeasureRuns(mixed, fonts_), latin + kana);
  SDL_Surface* line = RenderRuns(mixed, fonts_, SDL_Color{255, 255, 255, 255});
  ASSERT_NE(line, nullptr);
  EXPECT_EQ(line->w, latin + kana);
  SDL_FreeSurface(line);
}

}  // namespace
}  // namespace ludo
