// Random source: the default draws, the scripted source and switching between them.
#include "client/platform/random.h"

#include <gtest/gtest.h>

#include <array>
#include <stdexcept>
#include <vector>

#include "client/platform/log.h"

namespace ludo {
namespace {

// Checks the range contract of the random sources and the switch between them. Range(n) gives
// values from 0 up to but excluding n, and the default source answers 0 when n is 1 or less. A
// script hands out its values in order through Random() once SetRandomSource has installed it,
// until ResetRandomSource restores the default.
TEST(RandomTest, DefaultSourceCoversExactlyTheRange) {
  DefaultRandomSource source;
  std::array<int, 6> seen{};
  // About 1000 draws per face, so a face that never shows up by chance is practically impossible.
  for (int i = 0; i < 6000; ++i) {
    int face = source.Range(6);
    ASSERT_GE(face, 0);
    ASSERT_LT(face, 6);
    ++seen[face];
  }
  for (int count : seen) EXPECT_GT(count, 0);
  EXPECT_EQ(source.Range(1), 0);
  EXPECT_EQ(source.Range(0), 0);
  EXPECT_EQ(source.Range(-5), 0);
}

TEST(RandomTest, ScriptedSourceHandsOutItsValuesThroughRandom) {
  ScriptedRandomSource script{5, 0, 3};
  script.Push(1);
  SetRandomSource(script);
  EXPECT_EQ(Random().Range(6), 5);
  EXPECT_EQ(Random().Range(6), 0);
  EXPECT_EQ(Random().Range(4), 3);
  EXPECT_EQ(Random().Range(2), 1);
  // The draws through Random() used up this very object, not a copy, so the reset must come before
  // script goes out of scope.
  EXPECT_EQ(script.remaining(), 0u);
  ResetRandomSource();
  // Back to the default source, which never runs out.
  for (int i = 0; i < 10; ++i) EXPECT_LT(Random().Range(6), 6);
}

TEST(RandomTest, ScriptingMistakesFailClearly) {
  struct Case {
    std::vector<int> values;
    int upper;
    const char* message;
  };
  const Case cases[] = {
      {{}, 6, "out of values at Range(6)"},
      {{6}, 6, "scripted value 6 is outside [0, 6) at Range(6)"},
      {{-1}, 4, "scripted value -1 is outside [0, 4)"},
  };
  for (const Case& c : cases) {
    ScriptedRandomSource script;
    for (int value : c.values) script.Push(value);
    LogCapture log;
    try {
      script.Range(c.upper);
      // Reached only when Range did not throw.
      ADD_FAILURE() << "no failure for " << c.message;
    } catch (const std::logic_error& e) {
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
    }
    // The message is logged as well as thrown, so it can be found even where the exception gets
    // swallowed.
    EXPECT_TRUE(log.Contains(c.message));
  }
}

}  // namespace
}  // namespace ludo
