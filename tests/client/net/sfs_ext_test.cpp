// SFSExt: optional texts, the parameter and notification dumps, and the masking of secret values.
#include "client/net/sfs_ext.h"

#include <gtest/gtest.h>

namespace ludo {
namespace {

namespace pr = protocol;

// Pins down the exact text that SFSExt produces for parameter objects, events and string
// collections, along with its forgiving string lookup. Each test builds a value in memory and
// compares the whole result, so a changed space, line break or field order fails. No connection or
// engine fixture is involved.
TEST(SFSExtTest, GetStringReadsOnlyAPresentUtfString) {
  pr::ParamObject o;
  o.PutUtfString("message", "hello");
  o.PutInt("count", 3);
  EXPECT_EQ(SFSExt::GetString(o, "message"), "hello");
  // A value of another type reads the same as a missing key: empty text, not an error.
  EXPECT_EQ(SFSExt::GetString(o, "count"), "");
  EXPECT_EQ(SFSExt::GetString(o, "absent"), "");
  EXPECT_EQ(SFSExt::GetString(o, ""), "");
}

TEST(SFSExtTest, DumpWritesEveryTypeInKeyOrderWithArrayElementsOnTheirOwnLines) {
  pr::ParamObject o;
  o.PutUtfString("name", "asha");
  o.PutInt("count", -4);
  o.PutBool("status", false);
  o.PutDouble("amount", 12.5);
  o.PutUtfStringArray("names", {"a", "b"});
  o.PutIntArray("tokens", {});
  o.PutBoolArray("flags", {true});
  o.PutDoubleArray("fees", {0.5, 2});
  // Fields appear in the order they were put in, not alphabetically. An array's header keeps its
  // trailing space, and an empty array leaves just the header line. The double 2 prints without
  // decimals.
  EXPECT_EQ(SFSExt::GetDumpFull(o),
            "[utf_string] name: asha\n"
            "[int] count: -4\n"
            "[bool] status: false\n"
            "[double] amount: 12.5\n"
            "[utf_string_array] names: \na\nb\n"
            "[int_array] tokens: \n"
            "[bool_array] flags: \ntrue\n"
            "[double_array] fees: \n0.5\n2\n");
  EXPECT_EQ(SFSExt::GetDumpFull(pr::ParamObject{}), "");
}

TEST(SFSExtTest, SecretValuesAreMaskedWhateverTheirType) {
  struct Case {
    const char* key;
    pr::Value value;
    const char* expected;
  };
  // The mask depends on the exact key and keeps the type tag. An array collapses to a single
  // "***", so the two elements of "password" don't reveal their number.
  const Case cases[] = {
      {"password", std::string("hunter22"), "[utf_string] password: ***\n"},
      {"otp", std::string("123456"), "[utf_string] otp: ***\n"},
      {"otp", std::int32_t{123456}, "[int] otp: ***\n"},
      {"sessionToken", std::string("abc"), "[utf_string] sessionToken: ***\n"},
      {"password", std::vector<std::string>{"x", "y"}, "[utf_string_array] password: ***\n"},
      {"Password", std::string("shown"), "[utf_string] Password: shown\n"},  // keys are case-sensitive
      {"username", std::string("asha"), "[utf_string] username: asha\n"},
  };
  for (const Case& c : cases) {
    pr::ParamObject o;
    o.Put(c.key, c.value);
    EXPECT_EQ(SFSExt::GetDumpFull(o), c.expected) << c.key;
  }
}

TEST(SFSExtTest, NotificationDumpNamesItsTypeAndFieldsAndMasksSecrets) {
  gameclient::Event e;
  e.kind = gameclient::EventKind::kExtensionResponse;
  e.text = "Login";
  e.room = std::make_shared<gameclient::Room>(gameclient::Room{5, "table-1", 4, {}});
  e.params.PutBool("status", true);
  e.params.PutUtfString("sessionToken", "secret");
  // Here parameters follow the event's own fields without type tags, and the text has no final
  // line break. The room shows by name, not by its id 5, and success is false because the event
  // never sets it.
  EXPECT_EQ(
      SFSExt::GetDumpFull(e),
      "\nType: ExtensionResponse\nParams: \nsuccess false\ntext Login\nroom table-1\nstatus true\nsessionToken ***");

  gameclient::Event error;
  error.kind = gameclient::EventKind::kError;
  error.code = pr::ErrorCode::kRateLimited;
  error.text = "too many frames";
  // The error code is written as its number, and an event without a room gets no room line.
  EXPECT_EQ(SFSExt::GetDumpFull(error), "\nType: Error\nParams: \nsuccess false\ntext too many frames\ncode 7");
}

TEST(SFSExtTest, CollectionDumpPrefixesEveryElementWithALineBreak) {
  // The break comes before each element, so the text can follow a heading directly and an empty
  // collection adds nothing.
  EXPECT_EQ(SFSExt::GetCollectionDump({"a", "b"}), "\na\nb");
  EXPECT_EQ(SFSExt::GetCollectionDump({}), "");
}

}  // namespace
}  // namespace ludo
