// ParamObject: key order, repeated puts and typed reads that never throw.
#include "protocol/param_object.h"

#include <gtest/gtest.h>

namespace ludo::protocol {
namespace {

// Pins down how ParamObject stores and reads entries: insertion order is kept and is part of
// equality, a repeated put replaces value and type in place, and a read of an absent key or wrong
// type gives a default or an empty result. The last test covers the text forms of types and
// values.
TEST(ParamObjectTest, KeysKeepInsertionOrderAndARepeatedPutKeepsTheFirstPlace) {
  ParamObject o;
  o.PutInt("b", 1);
  o.PutUtfString("a", "x");
  o.PutBool("c", true);
  o.PutDouble("b", 2.5);  // same key, new type and value
  EXPECT_EQ(o.Keys(), (std::vector<std::string>{"b", "a", "c"}));
  EXPECT_EQ(o.TypeOfKey("b"), ValueType::kDouble);
  EXPECT_DOUBLE_EQ(o.GetDouble("b"), 2.5);
  EXPECT_EQ(o.Size(), 3u);
}

TEST(ParamObjectTest, TypedReadsReportAbsenceAndWrongType) {
  ParamObject o;
  o.PutUtfString("status", "yes");
  o.PutIntArray("dice", {1, 6});
  EXPECT_FALSE(o.TryGetBool("status").has_value());  // wrong type
  EXPECT_FALSE(o.TryGetBool("missing").has_value());
  // The plain getters hide the difference that the Try forms show: a wrong type reads as false, an
  // empty text or an empty array.
  EXPECT_FALSE(o.GetBool("status"));
  EXPECT_EQ(o.GetInt("missing"), 0);
  EXPECT_EQ(o.GetUtfString("dice"), "");
  EXPECT_TRUE(o.GetDoubleArray("dice").empty());
  EXPECT_EQ(o.GetIntArray("dice"), (std::vector<std::int32_t>{1, 6}));
  // The Try form for text returns a pointer, so it is checked before it is read.
  ASSERT_NE(o.TryGetUtfString("status"), nullptr);
  EXPECT_EQ(*o.TryGetUtfString("status"), "yes");
  EXPECT_TRUE(o.ContainsKey("dice"));
  EXPECT_FALSE(o.ContainsKey("Dice"));  // keys are case-sensitive
}

TEST(ParamObjectTest, EqualityFollowsOrder) {
  ParamObject a, b;
  a.PutInt("x", 1);
  a.PutInt("y", 2);
  b.PutInt("y", 2);
  b.PutInt("x", 1);
  EXPECT_NE(a, b);
  // Removing y and putting it back moves it to the end, which gives the order x, y that a has.
  // Putting it again without the removal would have kept it first.
  b.Remove("y");
  b.PutInt("y", 2);
  EXPECT_EQ(a, b);
}

TEST(ParamObjectTest, EveryTypeHasANameAndAText) {
  ParamObject o;
  o.PutBoolArray("flags", {true, false});
  o.PutUtfStringArray("names", {"a", "b"});
  EXPECT_EQ(TypeName(*o.TypeOfKey("flags")), "bool_array");
  EXPECT_EQ(ValueText(*o.Find("flags")), "true, false");
  // Array elements are joined with a comma and a space.
  EXPECT_EQ(ValueText(*o.Find("names")), "a, b");
  EXPECT_EQ(ValueText(Value(std::int32_t{-3})), "-3");
}

}  // namespace
}  // namespace ludo::protocol
