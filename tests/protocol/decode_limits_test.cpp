// Decode limits: counts up to a limit decode, one more fails the frame with its reason; repeated keys among
// many entries still follow the Put rule.
#include <gtest/gtest.h>

#include <functional>

#include "protocol/message_codec.h"

namespace ludo::protocol {
namespace {

// Checks that the decoder accepts a collection of exactly the permitted size and refuses one with
// a single element more, and that repeated keys resolve as Put does when there are thousands of
// them. The table-driven test encodes a message of a given count, decodes it under these small
// limits and compares either the bytes or the error text. The last test writes its object by hand,
// because a ParamObject cannot hold a key twice, and uses a limit of its own.
constexpr DecodeLimits kSmall{.max_object_entries = 40, .max_array_elements = 50};

// prefix then the number; built by appending, which GCC 12 does not misread as an overlapping copy.
std::string Numbered(char prefix, std::size_t i) { return std::string(1, prefix).append(std::to_string(i)); }

ExtensionRequest WithParams(ParamObject params) { return ExtensionRequest{"echo", kNoRoom, std::move(params)}; }

// The keys k0, k1 and so on are all different, so the object really holds n entries; repeated keys
// would collapse into fewer.
ParamObject Keys(std::size_t n) {
  ParamObject o;
  for (std::size_t i = 0; i < n; ++i) o.PutBool(Numbered('k', i), true);
  return o;
}

// One row of the table: a builder that makes a message with the asked number of elements, the
// largest count that must decode, and the exact error expected for one more.
struct Case {
  const char* name;
  std::function<Message(std::size_t count)> message;
  std::size_t limit;
  const char* error;
};

class DecodeLimitsTest : public testing::TestWithParam<Case> {};

TEST_P(DecodeLimitsTest, TheLimitDecodesAndOneMoreIsMalformed) {
  const Case& c = GetParam();
  for (const std::size_t count : {c.limit, c.limit + 1}) {
    const Bytes frame = EncodeFrame(c.message(count));
    Message decoded;
    std::string error;
    // DecodeMessage takes the payload alone, so the four-byte length in front of it is skipped.
    const bool ok = DecodeMessage(std::span(frame).subspan(4), decoded, &error, kSmall);
    if (count == c.limit) {
      EXPECT_TRUE(ok) << error;
      // Encoding the result again and comparing whole frames shows that nothing was lost or
      // reordered at the limit.
      EXPECT_EQ(EncodeFrame(decoded), frame);
    } else {
      EXPECT_FALSE(ok);
      EXPECT_EQ(error, c.error);
    }
  }
}

// The limits and the numbers in the error texts repeat kSmall and must change with it: 40 for
// object entries, 50 for arrays and lists. Case names become test names, so they may hold only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Table, DecodeLimitsTest,
                         testing::Values(Case{"ObjectEntries",
                                              [](std::size_t n) { return Message(WithParams(Keys(n))); }, 40,
                                              "an object with more than 40 entries"},
                                         Case{"LoginParameters",
                                              [](std::size_t n) {
                                                // Login carries its own parameter object, which is
                                                // held to the same entry limit as that of an
                                                // extension request.
                                                return Message(Login{"zone", "", "", Keys(n)});
                                              },
                                              40, "an object with more than 40 entries"},
                                         Case{"StringArray",
                                              [](std::size_t n) {
                                                ParamObject o;
                                                o.PutUtfStringArray("a", std::vector<std::string>(n));
                                                return Message(WithParams(o));
                                              },
                                              50, "an array or list with more than 50 elements"},
                                         Case{"BoolArray",
                                              [](std::size_t n) {
                                                ParamObject o;
                                                o.PutBoolArray("a", std::vector<bool>(n));
                                                return Message(WithParams(o));
                                              },
                                              50, "an array or list with more than 50 elements"},
                                         Case{"UserVariableList",
                                              [](std::size_t n) {
                                                // The variables are a list in the message, not a
                                                // ParamObject, so the array limit of 50 applies and
                                                // not the entry limit of 40.
                                                SetUserVariables m{1, {}};
                                                for (std::size_t i = 0; i < n; ++i)
                                                  m.variables.push_back({Numbered('v', i), Value(1)});
                                                return Message(m);
                                              },
                                              50, "an array or list with more than 50 elements"}),
                         [](const auto& instance) { return std::string(instance.param.name); });

// Many keys that share the cheap fingerprint (length, first, middle and last byte), so that every one
// reaches the duplicate check, with each earlier key repeated now and then: the result must match Put.
TEST(DecodeLimitsTest, RepeatedKeysAmongManyKeepTheLastValueInTheFirstPlace) {
  // Writes i in base 26, lowest digit first, into the five positions between the fixed k, m and z.
  // For example, 27 gives two digits of 1 and so kbbamaaz. Keys stay distinct up to 26 to the
  // fifth power, far above the 3000 used.
  const auto key = [](std::size_t i) {
    std::string k = "k000m00z";
    for (std::size_t at : {1, 2, 3, 5, 6}) {
      k[at] = static_cast<char>('a' + i % 26);
      i /= 26;
    }
    return k;
  };
  Bytes body;
  ByteWriter w(body);
  ParamObject expected;
  std::size_t entries = 0;
  for (std::size_t i = 0; i < 3000; ++i) {
    // Entry 6 gives key 2, so its value replaces the earlier one and the key stays third. Entry 20
    // gives key 6, which entry 6 had passed over, so that one is appended as new.
    const std::size_t k = i % 7 == 6 ? i / 3 : i;  // every seventh entry repeats an earlier key
    w.String(key(k));
    w.U8(static_cast<std::uint8_t>(ValueType::kInt));
    w.I32(static_cast<std::int32_t>(i));
    expected.PutInt(key(k), static_cast<std::int32_t>(i));
    ++entries;
  }
  Bytes object;
  ByteWriter o(object);
  // The entry count goes in front of the entries and includes the repeated ones, so it is larger
  // than the size of the decoded object.
  o.U32(static_cast<std::uint32_t>(entries));
  o.Raw(body.data(), body.size());
  ByteReader r(object, DecodeLimits{.max_object_entries = 3000});
  ParamObject decoded;
  ASSERT_TRUE(DecodeParamObject(r, decoded));
  // Guards the test itself: if no key were repeated, the two sizes would be equal.
  EXPECT_LT(decoded.Size(), entries);
  EXPECT_EQ(decoded, expected);
  // Equality compares the entries in order; this also looks each key up by name.
  for (const auto& e : expected) EXPECT_EQ(decoded.GetInt(e.key), expected.GetInt(e.key)) << e.key;
}

}  // namespace
}  // namespace ludo::protocol
