// LogText: client text in a log line can neither start a new line nor grow the line past its cap.
#include "server/core/log_text.h"

#include <gtest/gtest.h>

namespace ludo::server {
namespace {

TEST(LogTextTest, EscapesWhatCouldForgeOrHideALine) {
  struct Case {
    std::string in, out;
  };
  const Case cases[] = {
      {"alice", "alice"},
      {"x\nconn 1 login zone=TavloLudoZone user=admin", "x\\nconn 1 login zone=TavloLudoZone user=admin"},
      {"a\rb\tc", "a\\rb\\tc"},
      {"back\\slash", "back\\\\slash"},
      {std::string("nul\0byte", 8), "nul\\x00byte"},
      {"\x1B[31mred", "\\x1B[31mred"},
      {"J\xC3\xBCrgen", "J\xC3\xBCrgen"},      // well-formed UTF-8 stays
      {"bad\xFF\xC3", "bad\\xFF\\xC3"},        // a stray byte and a cut sequence
      {"c1\xC2\x85line", "c1\\xC2\\x85line"},  // U+0085, a line break to some readers
  };
  for (const Case& c : cases) EXPECT_EQ(LogText(c.in), c.out) << c.in;
}

TEST(LogTextTest, CapsOnACharacterBoundaryAndGivesTheFullLength) {
  EXPECT_EQ(LogText(std::string(512 * 1024, 'n'), 8), "nnnnnnnn...(524288 bytes)");
  // Eight bytes hold two of the three-byte dice characters; the third is not cut in half.
  EXPECT_EQ(LogText("\xE9\xAA\xB0\xE9\xAA\xB0\xE9\xAA\xB0", 8), "\xE9\xAA\xB0\xE9\xAA\xB0...(9 bytes)");
  EXPECT_EQ(LogText("short", 8), "short");
}

}  // namespace
}  // namespace ludo::server
