// Value codec: every type round-trips, and malformed input fails without reading past the end.
#include "protocol/value_codec.h"

#include <gtest/gtest.h>

#include <limits>

namespace ludo::protocol {
namespace {

// Runs the value codec in both directions and then feeds it damaged input. An object with every
// value type must come back equal with no bytes left over, and each shorter cut of the same bytes
// must fail. Hand-written byte sequences cover what the encoder does not produce, such as repeated
// keys, unknown tags and bad UTF-8. The samples include extreme numbers, an empty string and
// multi-byte text.
ParamObject EveryType() {
  ParamObject o;
  o.PutUtfString("s", "h\xC3\xA9llo");
  o.PutInt("i", std::numeric_limits<std::int32_t>::min());
  o.PutBool("b", true);
  o.PutDouble("d", -0.125);
  o.PutUtfStringArray("sa", {"", "x"});
  o.PutIntArray("ia", {1, -1, 2147483647});
  o.PutBoolArray("ba", {false, true, true});
  o.PutDoubleArray("da", {1e300, std::numeric_limits<double>::infinity()});
  return o;
}

Bytes Encode(const ParamObject& o) {
  Bytes out;
  ByteWriter w(out);
  EncodeParamObject(w, o);
  return out;
}

TEST(ValueCodecTest, EveryTypeRoundTripsAndTheDecoderUsesEveryByte) {
  const ParamObject original = EveryType();
  const Bytes bytes = Encode(original);
  ByteReader r(bytes);
  ParamObject decoded;
  ASSERT_TRUE(DecodeParamObject(r, decoded));
  // Equality alone would not notice bytes left unread after the last entry.
  EXPECT_TRUE(r.AtEnd());
  EXPECT_EQ(decoded, original);
}

// Every cut must fail because the entry count comes first and promises entries that are then
// incomplete; the loop starts at zero bytes, where even the count is absent.
TEST(ValueCodecTest, EveryTruncationFails) {
  const Bytes bytes = Encode(EveryType());
  for (std::size_t n = 0; n < bytes.size(); ++n) {
    ByteReader r(std::span(bytes.data(), n));
    ParamObject decoded;
    EXPECT_FALSE(DecodeParamObject(r, decoded)) << "decoded from " << n << " of " << bytes.size() << " bytes";
  }
}

// The second a changes both value and type, from an int to a text, yet stays ahead of b.
TEST(ValueCodecTest, DuplicateKeysOnTheWireKeepTheLastValueInTheFirstPlace) {
  const Bytes bytes = {0, 0, 0, 3,                            // three entries
                       0, 0, 0, 1, 'a', 2, 0, 0, 0, 1,        // a = 1
                       0, 0, 0, 1, 'b', 3, 1,                 // b = true
                       0, 0, 0, 1, 'a', 1, 0, 0, 0, 1, 'z'};  // a = "z"
  ByteReader r(bytes);
  ParamObject o;
  ASSERT_TRUE(DecodeParamObject(r, o));
  EXPECT_EQ(o.Keys(), (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(o.GetUtfString("a"), "z");
}

struct BadInput {
  const char* what;
  Bytes bytes;
};

class ValueCodecBadInputTest : public testing::TestWithParam<BadInput> {};

// The failure must show in the return value and also stay recorded in the reader.
TEST_P(ValueCodecBadInputTest, Fails) {
  ByteReader r(GetParam().bytes);
  ParamObject o;
  EXPECT_FALSE(DecodeParamObject(r, o));
  EXPECT_TRUE(r.Failed());
}

// Each row is an entry count, a key length, the key, a type tag and the value, with one part made
// wrong. The rows with counts or lengths past the end claim far more than the few bytes that
// follow.
INSTANTIATE_TEST_SUITE_P(
    Table, ValueCodecBadInputTest,
    testing::Values(BadInput{"unknown type tag", {0, 0, 0, 1, 0, 0, 0, 1, 'k', 9, 0}},
                    BadInput{"type tag zero", {0, 0, 0, 1, 0, 0, 0, 1, 'k', 0, 0}},
                    BadInput{"bool other than 0 or 1", {0, 0, 0, 1, 0, 0, 0, 1, 'k', 3, 2}},
                    BadInput{"overlong UTF-8 in a value", {0, 0, 0, 1, 0, 0, 0, 1, 'k', 1, 0, 0, 0, 2, 0xC0, 0xAF}},
                    BadInput{"UTF-16 surrogate in a key", {0, 0, 0, 1, 0, 0, 0, 3, 0xED, 0xA0, 0x80, 3, 1}},
                    BadInput{"stray continuation byte", {0, 0, 0, 1, 0, 0, 0, 1, 0x80, 3, 1}},
                    BadInput{"entry count past the end", {0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 1, 'k', 3, 1}},
                    BadInput{"array count past the end", {0, 0, 0, 1, 0, 0, 0, 1, 'k', 6, 0x10, 0, 0, 0, 0, 0, 0, 1}},
                    BadInput{"string length past the end",
                             {0, 0, 0, 1, 0, 0, 0, 1, 'k', 1, 0x7F, 0xFF, 0xFF, 0xFF, 'a'}}),
    [](const auto& instance) {
      std::string name = instance.param.what;
      // Test names allow only letters, digits and underscores, so "type tag zero" becomes
      // type_tag_zero. The cast is needed because isalnum is undefined for negative char values.
      for (char& c : name) c = std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
      return name;
    });

}  // namespace
}  // namespace ludo::protocol
