// Glyph runs: which font draws which characters, broken UTF-8 kept whole, and runs measured together.
#include "client/platform/text_runs.h"

#include <gtest/gtest.h>

#include <string>

#include "client/platform/renderer.h"

namespace ludo {
namespace {

class TextRunsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(TTF_Init(), 0) << TTF_GetError();
    const RendererOptions paths;
    fonts_.main = TTF_OpenFont(paths.fontPath.c_str(), 24);
    fonts_.fallback = TTF_OpenFont(paths.fallbackFontPath.c_str(), 24);
    ASSERT_NE(fonts_.main, nullptr) << TTF_GetError();
    ASSERT_NE(fonts_.fallback, nullptr) << "the fallback font (fonts-wqy-microhei) is installed by install-deps.sh";
  }
  void TearDown() override {
    if (fonts_.main) TTF_CloseFont(fonts_.main);
    if (fonts_.fallback) TTF_CloseFont(fonts_.fallback);
    TTF_Quit();
  }
  std::string Joined(const std::vector<TextRun>& runs) {
    std::string all;
    for (const TextRun& run : runs) all += run.text;
    return all;
  }
  FontChain fonts_;
};

TEST_F(TextRunsTest, LatinStaysWithTheMainFontAndChineseOrJapaneseGoToTheFallback) {
  const struct {
    std::string text;
    std::vector<std::string> runs;
    bool fallbackFirst;
  } kCases[] = {
      {"Maximilian", {"Maximilian"}, false},
      {"\xE7\x8E\x8B\xE5\xB0\x8F\xE6\x98\x8E", {"\xE7\x8E\x8B\xE5\xB0\x8F\xE6\x98\x8E"}, true},
      {"Kei \xE3\x81\x95\xE3\x82\x93 2", {"Kei ", "\xE3\x81\x95\xE3\x82\x93", " 2"}, false},
      {"\xE7\x94\xB0x\xE4\xB8\xAD", {"\xE7\x94\xB0", "x", "\xE4\xB8\xAD"}, true},
      {"", {}, false},
  };
  for (const auto& c : kCases) {
    const std::vector<TextRun> runs = SplitRuns(c.text, fonts_);
    ASSERT_EQ(runs.size(), c.runs.size()) << c.text;
    for (std::size_t i = 0; i < runs.size(); ++i) {
      EXPECT_EQ(runs[i].text, c.runs[i]) << c.text;
      const bool fallback = (i % 2 == 0) == c.fallbackFirst;
      EXPECT_EQ(runs[i].font, fallback ? fonts_.fallback : fonts_.main) << c.text << " run " << i;
    }
    EXPECT_EQ(NeedsFallback(c.text, fonts_), c.text.find('\xE3') != std::string::npos ||
                                                 c.text.find('\xE7') != std::string::npos ||
                                                 c.text.find('\xE4') != std::string::npos);
  }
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
  const FontChain alone{fonts_.main, nullptr};
  const std::vector<TextRun> runs = SplitRuns(
      "a\xE7\x8E\x8B"
      "b",
      alone);
  ASSERT_EQ(runs.size(), 1u);
  EXPECT_EQ(runs[0].font, fonts_.main);
  EXPECT_FALSE(NeedsFallback("\xE7\x8E\x8B", alone));
}

TEST_F(TextRunsTest, MixedTextIsMeasuredAsItsRunsAndDrawnOnOneLineOfThatWidth) {
  const std::string mixed = "Kei \xE3\x81\x95\xE3\x82\x93";
  int latin = 0, kana = 0, h = 0;
  TTF_SizeUTF8(fonts_.main, "Kei ", &latin, &h);
  TTF_SizeUTF8(fonts_.fallback, "\xE3\x81\x95\xE3\x82\x93", &kana, &h);
  EXPECT_EQ(MeasureRuns(mixed, fonts_), latin + kana);
  SDL_Surface* line = RenderRuns(mixed, fonts_, SDL_Color{255, 255, 255, 255});
  ASSERT_NE(line, nullptr);
  EXPECT_EQ(line->w, latin + kana);
  SDL_FreeSurface(line);
}

}  // namespace
}  // namespace ludo
