// UTF-8 validation: the short-text ASCII path agrees with the full check at every length and position.
#include "protocol/utf8.h"

#include <gtest/gtest.h>

#include <string>

namespace ludo::protocol {
namespace {

// One non-ASCII sequence placed at every offset of ASCII text of every length up to 40 bytes, so each
// word load and overlapping tail of the fast path sees it.
struct Insert {
  const char* what;
  std::string bytes;
  bool valid;
};

class Utf8PlacementTest : public testing::TestWithParam<Insert> {};

TEST_P(Utf8PlacementTest, AtEveryLengthAndOffset) {
  const Insert& insert = GetParam();
  for (std::size_t length = 0; length <= 40; ++length) {
    for (std::size_t at = 0; at <= length; ++at) {
      std::string text(length, 'a');
      text.insert(at, insert.bytes);
      EXPECT_EQ(IsValidUtf8(text), insert.valid) << insert.what << " at " << at << " of " << length;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Table, Utf8PlacementTest,
    testing::Values(Insert{"two_byte_e_acute", "\xC3\xA9", true}, Insert{"four_byte_emoji", "\xF0\x9F\x8E\xB2", true},
                    Insert{"lone_continuation", "\x80", false}, Insert{"byte_FF", "\xFF", false},
                    Insert{"overlong_slash", "\xC0\xAF", false}, Insert{"surrogate", "\xED\xA0\x80", false},
                    Insert{"above_10FFFF", "\xF4\x90\x80\x80", false}, Insert{"cut_sequence", "\xE2\x82", false}),
    [](const auto& instance) { return std::string(instance.param.what); });

TEST(Utf8Test, PlainAsciiOfEveryLengthIsValid) {
  for (std::size_t length = 0; length <= 40; ++length) EXPECT_TRUE(IsValidUtf8(std::string(length, '~')));
  EXPECT_TRUE(IsValidUtf8(std::string("\0\x7F", 2)));
}

// Each character of every width, placed so that every limit falls before, inside and after it: the
// prefix is the longest valid start that fits.
TEST(Utf8Test, PrefixEndsOnACharacterBoundaryAtEveryLimit) {
  for (const std::string character : {"\xC3\xA9", "\xE6\x97\xA5", "\xF0\x9F\x8E\xB2"}) {
    const std::string text = "ab" + character + "c";
    for (std::size_t limit = 0; limit <= text.size() + 1; ++limit) {
      const std::string_view prefix = Utf8Prefix(text, limit);
      const std::size_t expected = limit < 2 ? limit : limit < 2 + character.size() ? 2 : std::min(limit, text.size());
      EXPECT_EQ(prefix.size(), expected) << character.size() << "-byte character, limit " << limit;
      EXPECT_TRUE(IsValidUtf8(prefix));
    }
  }
}

}  // namespace
}  // namespace ludo::protocol
