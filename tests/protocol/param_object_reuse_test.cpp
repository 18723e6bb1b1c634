// Reusing a ParamObject: decoding, copying and removing into an object that held other entries before
// gives exactly what a fresh object gets, whatever the spare slots still hold.
#include <gtest/gtest.h>

#include "protocol/value_codec.h"

namespace ludo::protocol {
namespace {

Bytes Encode(const ParamObject& o) {
  Bytes out;
  ByteWriter w(out);
  EncodeParamObject(w, o);
  return out;
}

ParamObject Object(std::initializer_list<std::pair<const char*, Value>> entries) {
  ParamObject o;
  for (const auto& [key, value] : entries) o.Put(key, value);
  return o;
}

// A sequence of shapes in which the slots change type, length and count from one message to the next.
std::vector<ParamObject> Shapes() {
  using S = std::vector<std::string>;
  return {
      Object({{"tokens", std::vector<std::int32_t>{1, 2, 3, 4}}, {"names", S{"red", "blue", "green"}}, {"t", 1.5}}),
      Object({{"tokens", std::string("now a text")}, {"names", S{"a"}}}),
      Object({}),
      Object({{"k1", true},
              {"k2", std::int32_t{7}},
              {"k3", S{}},
              {"k4", std::vector<bool>{true, false, true}},
              {"k5", std::vector<double>{0.5}},
              {"names", S{"a much longer name than the slot held before", ""}}}),
      Object({{"x", std::string("h\xC3\xA9")}}),
  };
}

TEST(ParamObjectReuseTest, DecodingIntoAReusedObjectMatchesAFreshDecode) {
  ParamObject reused;
  for (int round = 0; round < 2; ++round) {
    for (const ParamObject& shape : Shapes()) {
      const Bytes bytes = Encode(shape);
      ByteReader r(bytes);
      ASSERT_TRUE(DecodeParamObject(r, reused));
      EXPECT_EQ(reused, shape);
      EXPECT_EQ(reused.Keys(), shape.Keys());
      EXPECT_EQ(Encode(reused), bytes);
    }
  }
}

TEST(ParamObjectReuseTest, ARepeatedKeyOnTheWireKeepsTheFirstPlaceInAReusedObject) {
  // Two entries: "a" = "z", "a" = int 5, then "b" = true; the second "a" replaces the first in place.
  const Bytes repeated = {0, 0, 0, 3,   0, 0, 0, 1, 'a', 1, 0, 0, 0, 1,   'z', 0,
                          0, 0, 1, 'a', 2, 0, 0, 0, 5,   0, 0, 0, 1, 'b', 3,   1};
  ParamObject reused = Object({{"q", std::string("old")}, {"r", std::int32_t{1}}, {"s", false}, {"t", 2.0}});
  for (int round = 0; round < 2; ++round) {
    ByteReader r(repeated);
    ASSERT_TRUE(DecodeParamObject(r, reused));
    EXPECT_EQ(reused, Object({{"a", std::int32_t{5}}, {"b", true}}));
  }
}

// A slot keeps its key when the next message has the same key there, and takes the new key otherwise; lookups
// must find every key where it now is, also when the keys differ only in bytes their fingerprint skips.
TEST(ParamObjectReuseTest, KeysThatMoveOrChangeInReusedSlotsAreFoundWhereTheyNowAre) {
  struct Step {
    Bytes frame;
    ParamObject expected;
    std::vector<std::string> absent;
  };
  const auto i32 = [](std::int32_t v) { return Value(v); };
  const std::vector<Step> steps = {
      {Encode(Object({{"abcde", i32(1)}, {"wxyz", i32(2)}})), Object({{"abcde", i32(1)}, {"wxyz", i32(2)}}), {"abXde"}},
      // Same length, same first, middle and last byte as the key the slot holds.
      {Encode(Object({{"abXde", i32(3)}, {"abcde", i32(4)}})),
       Object({{"abXde", i32(3)}, {"abcde", i32(4)}}),
       {"wxyz"}},
      // A repeated key on the wire into slots that already hold it.
      {{0, 0, 0, 2, 0, 0, 0,   5,   'a', 'b', 'X', 'd', 'e', 2, 0, 0,
        0, 5, 0, 0, 0, 5, 'a', 'b', 'X', 'd', 'e', 2,   0,   0, 0, 6},
       Object({{"abXde", i32(6)}}),
       {"abcde", "wxyz"}},
  };
  ParamObject reused;
  for (const Step& step : steps) {
    ByteReader r(step.frame);
    ASSERT_TRUE(DecodeParamObject(r, reused));
    EXPECT_EQ(reused, step.expected);
    for (const ParamObject::Entry& e : step.expected)
      EXPECT_EQ(reused.TryGetInt(e.key), std::get<std::int32_t>(e.value));
    for (const std::string& key : step.absent) EXPECT_FALSE(reused.ContainsKey(key)) << key;
  }
}

TEST(ParamObjectReuseTest, AFailedDecodeLeavesAnEmptyObjectThatDecodesAgain) {
  const ParamObject shape = Shapes()[0];
  const Bytes bytes = Encode(shape);
  ParamObject reused = Shapes()[3];
  ByteReader cut(std::span(bytes.data(), bytes.size() - 1));
  EXPECT_FALSE(DecodeParamObject(cut, reused));
  EXPECT_TRUE(reused.Empty());
  EXPECT_FALSE(reused.ContainsKey("tokens"));  // a spare slot is not visible
  ByteReader whole(bytes);
  ASSERT_TRUE(DecodeParamObject(whole, reused));
  EXPECT_EQ(reused, shape);
}

TEST(ParamObjectReuseTest, ClearRemoveCopyAndMoveSeeOnlyLiveEntries) {
  ParamObject o = Shapes()[3];
  o.Clear();
  EXPECT_FALSE(o.ContainsKey("k1"));
  EXPECT_EQ(o, ParamObject{});
  o.PutInt("n", 1);
  o.PutInt("m", 2);
  o.PutInt("l", 3);
  EXPECT_TRUE(o.Remove("n"));
  EXPECT_FALSE(o.ContainsKey("n"));
  o.PutInt("n", 4);  // back in, now last
  EXPECT_EQ(o.Keys(), (std::vector<std::string>{"m", "l", "n"}));

  ParamObject copy(o);
  EXPECT_EQ(copy, o);
  ParamObject assigned = Shapes()[3];  // more slots than o has entries
  assigned = o;
  EXPECT_EQ(assigned, o);
  EXPECT_FALSE(assigned.ContainsKey("k5"));
  EXPECT_EQ(Encode(assigned), Encode(o));

  ParamObject moved(std::move(copy));
  EXPECT_EQ(moved, o);
  EXPECT_TRUE(copy.Empty());  // NOLINT(bugprone-use-after-move): a moved-from object is empty and usable
  copy.PutInt("again", 1);
  EXPECT_EQ(copy.Keys(), (std::vector<std::string>{"again"}));
}

}  // namespace
}  // namespace ludo::protocol
