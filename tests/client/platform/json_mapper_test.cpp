// JSON record mapper: the leniency rules, the top-level checks and writing records back.
#include "client/platform/json_mapper.h"

#include <gtest/gtest.h>

#include <functional>

#include "client/platform/log.h"

namespace ludo {
namespace {

// Reads JSON into nested records and compares the fields afterwards, then writes records back out.
// Seat and Sample name each field once in Map, and that single list drives both reading and
// writing. The table test hands each text to FromJsonText with a fresh Sample and runs the check
// stored beside it; the other tests cover refused top levels, already parsed trees and the round
// trip through ToJsonText. A LogCapture has to exist before the call whose lines it should see.
struct Seat {
  std::string name;
  int place = 0;
  void Map(JsonFields& f) {
    f("name", name);
    f("place", place);
  }
};

// The scalar defaults all differ from zero, false and the empty string, so a check can tell a
// field that was left alone from one that was cleared.
struct Sample {
  std::string text = "default";
  int count = 7;
  long long mobile = 1;
  double ratio = 0.5;
  float scale = 2.0f;
  bool flag = true;
  // Differs from Seat's own defaults of "" and 0, so a record that was rebuilt instead of left
  // alone shows up.
  Seat seat{"host", 1};
  std::vector<int> numbers;
  std::vector<std::string> names;
  std::vector<bool> marks;
  std::vector<Seat> seats;
  void Map(JsonFields& f) {
    f("text", text);
    f("count", count);
    f("mobile", mobile);
    f("ratio", ratio);
    f("scale", scale);
    f("flag", flag);
    f("seat", seat);
    f("numbers", numbers);
    f("names", names);
    f("marks", marks);
    f("seats", seats);
  }
};

struct LeniencyCase {
  const char* json;
  std::function<void(const Sample&)> check;
};

TEST(JsonMapperTest, KeysFillTheirFieldsAndEverythingElseKeepsItsDefault) {
  const LeniencyCase cases[] = {
      {R"({})",
       [](const Sample& s) {
         EXPECT_EQ(s.text, "default");
         EXPECT_EQ(s.count, 7);
         EXPECT_EQ(s.seat.name, "host");
       }},
      {R"({"text": "hi", "count": 12, "mobile": 9876543210, "ratio": 3, "flag": false})",
       [](const Sample& s) {
         EXPECT_EQ(s.text, "hi");
         EXPECT_EQ(s.count, 12);
         // Needs more than 32 bits, so a value passed through an int on the way would come out
         // different.
         EXPECT_EQ(s.mobile, 9876543210LL);
         // A whole number is accepted for a double, while the reverse, 12.5 for an int, is ignored
         // below.
         EXPECT_EQ(s.ratio, 3.0);
         EXPECT_FALSE(s.flag);
       }},
      // Wrong kinds: a number in text, an int that is text, fractional or too big, null.
      {R"({"count": "12"})", [](const Sample& s) { EXPECT_EQ(s.count, 7); }},
      {R"({"count": 12.5})", [](const Sample& s) { EXPECT_EQ(s.count, 7); }},
      {R"({"count": 99999999999})", [](const Sample& s) { EXPECT_EQ(s.count, 7); }},
      {R"({"count": null, "text": null, "seat": null})",
       [](const Sample& s) {
         EXPECT_EQ(s.count, 7);
         EXPECT_EQ(s.text, "default");
         EXPECT_EQ(s.seat.place, 1);
       }},
      {R"({"text": 5, "flag": 0, "ratio": "0.9", "scale": 1e300})",
       [](const Sample& s) {
         EXPECT_EQ(s.text, "default");
         EXPECT_TRUE(s.flag);
         EXPECT_EQ(s.ratio, 0.5);
         // 1e300 fits a double but is far above the largest float, about 3.4e38, so the field
         // keeps 2.0f instead of becoming infinite.
         EXPECT_EQ(s.scale, 2.0f);
       }},
      {R"({"mobile": 18446744073709551615})", [](const Sample& s) { EXPECT_EQ(s.mobile, 1); }},
      // Exact names only: another case is another key.
      {R"({"Count": 3, "TEXT": "x", "unknown": 1})",
       [](const Sample& s) {
         EXPECT_EQ(s.count, 7);
         EXPECT_EQ(s.text, "default");
       }},
      // Nested records: the wrong kind leaves the whole record; inside, field by field.
      {R"({"seat": "Asha"})", [](const Sample& s) { EXPECT_EQ(s.seat.name, "host"); }},
      {R"({"seat": {"name": 4, "place": 3}})",
       [](const Sample& s) {
         EXPECT_EQ(s.seat.name, "host");
         EXPECT_EQ(s.seat.place, 3);
       }},
      // Lists: a bad element becomes a default element, keeping positions.
      {R"({"numbers": [1, "2", 3.5, null, 5], "names": ["a", 1, "c"], "marks": [true, 1, false]})",
       [](const Sample& s) {
         // Five elements in, five out: "2", 3.5 and null each turn into 0, so the 5 stays at index
         // 4.
         EXPECT_EQ(s.numbers, (std::vector<int>{1, 0, 0, 0, 5}));
         EXPECT_EQ(s.names, (std::vector<std::string>{"a", "", "c"}));
         // The number 1 does not count as true, so the middle element becomes false.
         EXPECT_EQ(s.marks, (std::vector<bool>{true, false, false}));
       }},
      {R"({"seats": [{"name": "Asha", "place": 2}, 7, {"place": "first"}]})",
       [](const Sample& s) {
         // Stops the case here on a wrong size, because the lines below index up to 2.
         ASSERT_EQ(s.seats.size(), 3u);
         EXPECT_EQ(s.seats[0].name, "Asha");
         EXPECT_EQ(s.seats[0].place, 2);
         // The element 7 is no object and becomes a plain Seat with an empty name; "host" belongs
         // only to Sample's own seat member.
         EXPECT_EQ(s.seats[1].name, "");
         EXPECT_EQ(s.seats[2].place, 0);
       }},
      {R"({"numbers": "1,2", "seats": {"name": "x"}})",
       [](const Sample& s) {
         // Here the value as a whole has the wrong kind, so the list keeps its default, and a lone
         // object is not wrapped into a list of one.
         EXPECT_TRUE(s.numbers.empty());
         EXPECT_TRUE(s.seats.empty());
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.json);
    Sample sample;
    LogCapture log;
    // The result speaks only for the top level: it stays true even when fields inside were
    // ignored.
    EXPECT_TRUE(FromJsonText(c.json, sample));
    c.check(sample);
    EXPECT_TRUE(log.lines().empty()) << "leniency is silent";
  }
}

TEST(JsonMapperTest, TextThatIsNotAnObjectIsRefusedWithOneLine) {
  const char* refused[] = {"[1, 2]", "\"text\"", "12", "null", "", "not json", R"({"password": "hunter2", )"};
  for (const char* text : refused) {
    SCOPED_TRACE(text);
    Sample sample;
    // Neither the default 7 nor a value in the inputs, so a refusal that resets or partly fills
    // the record is caught.
    sample.count = 41;
    LogCapture log;
    // The third argument is a label for the caller, which the log line must repeat.
    EXPECT_FALSE(FromJsonText(text, sample, "LoadInfo"));
    EXPECT_EQ(sample.count, 41);
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_NE(log.lines()[0].find("LoadInfo"), std::string::npos);
    // The input may be private: the log line names the problem, never the text.
    EXPECT_EQ(log.lines()[0].find("hunter2"), std::string::npos);
  }
}

TEST(JsonMapperTest, ParsedTreesAreCheckedToo) {
  Sample sample;
  LogCapture log;
  EXPECT_FALSE(FromJson(nlohmann::json::array({1}), sample));
  EXPECT_TRUE(log.Contains("top level is array, not an object"));
  // Reuses the record that was just refused, showing that a refusal does not spoil it for a later
  // read.
  EXPECT_TRUE(FromJson(nlohmann::json{{"count", 3}}, sample));
  EXPECT_EQ(sample.count, 3);
}

TEST(JsonMapperTest, WrittenRecordsReadBackTheSame) {
  Sample original;
  // Quotes need escaping in JSON and the accented letters take several bytes in UTF-8, so both
  // must survive the trip.
  original.text = "Ravi \"R\" ünï";
  original.count = -3;
  original.mobile = 9876543210LL;
  original.ratio = 0.25;
  original.scale = 0.1f;
  original.flag = false;
  original.seat = {"Asha", 4};
  original.numbers = {3, 1, 2};
  original.names = {"x", ""};
  original.marks = {true, false};
  original.seats = {{"a", 1}, {"b", 2}};

  Sample copy;
  ASSERT_TRUE(FromJsonText(ToJsonText(original), copy));
  // Comparing trees covers all mapped fields, but a field that ToJson dropped would be missing on
  // both sides, so some are compared directly as well.
  EXPECT_EQ(ToJson(copy), ToJson(original));
  EXPECT_EQ(copy.text, original.text);
  EXPECT_EQ(copy.scale, 0.1f);
  EXPECT_EQ(copy.seats[1].name, "b");
  EXPECT_EQ(ToJsonText(Seat{"é", 2}), R"({"name":"é","place":2})");
  // 0.1f widened to a double prints as 0.10000000149011612, so the writer has to pick the short
  // decimal that still reads back as the same float.
  EXPECT_EQ(ToJson(original)["scale"].dump(), "0.1");
}

TEST(JsonMapperTest, WritingTextThatIsNotUtf8NeverThrows) {
  // The bytes ff and fe never occur in valid UTF-8, and nlohmann::json throws on such text when
  // dumping with its default error handler.
  Seat seat{"bad \xff\xfe byte", 1};
  std::string text;
  EXPECT_NO_THROW(text = ToJsonText(seat));
  Seat back;
  EXPECT_TRUE(FromJsonText(text, back));
  // Only the place is compared, since the invalid bytes of the name cannot be kept as they were in
  // valid JSON.
  EXPECT_EQ(back.place, 1);
}

}  // namespace
}  // namespace ludo
