// Formatting helpers: FromDouble with grouping, K and rounding, and sentence case.
#include <gtest/gtest.h>

#include <cmath>
#include <locale>
#include <string>

#include "client/common/formatted_string.h"

namespace ludo {
namespace {

// A culture with the given separators and grouping.
class Punct : public std::numpunct<char> {
 public:
  // The grouping string holds group sizes as byte values, counted from the right, with the last
  // size repeating. That is std::numpunct's own convention.
  Punct(char thousands, char decimal, std::string grouping)
      : thousands_(thousands), decimal_(decimal), grouping_(std::move(grouping)) {}

 protected:
  char do_thousands_sep() const override { return thousands_; }
  char do_decimal_point() const override { return decimal_; }
  std::string do_grouping() const override { return grouping_; }

 private:
  char thousands_, decimal_;
  std::string grouping_;
};

std::locale Culture(char thousands, char decimal, std::string grouping) {
  // The new locale takes over the facet and deletes it with its last copy, so the plain new needs
  // no delete. Everything but the punctuation comes from the classic locale.
  return std::locale(std::locale::classic(), new Punct(thousands, decimal, std::move(grouping)));
}

TEST(FromDoubleTest, WholePartThousandsAndOneDecimalRoundedHalfAwayFromZero) {
  struct Case {
    double number;
    bool commas, k;
    const char* text;
  };
  // 1234567 with both flags is 1234.567 thousands, rounded to 1234.6 and grouped. 1250 gives 1.3K,
  // where rounding half to even would give 1.2K. Exactly 1000 is 1K, but 1040 keeps its rounded
  // decimal as 1.0K. The K test looks at the signed number, so -5000 stays in full. With K asked
  // for, 999.99 is cut to 999; without it, -1234.5 rounds to -1,235.
  const Case cases[] = {
      {1234.7, false, true, "1.2K"},       {1000, false, true, "1K"},
      {999, false, true, "999"},           {999.99, false, true, "999"},
      {1500, false, true, "1.5K"},         {0, true, false, "0"},
      {1234, true, false, "1,234"},        {1234, false, false, "1234"},
      {1234567, true, false, "1,234,567"}, {1234567, true, true, "1,234.6K"},
      {-1234.5, true, false, "-1,235"},    {-0.0, false, false, "0"},
      {1250, false, true, "1.3K"},         {1350, false, true, "1.4K"},
      {1040, false, true, "1.0K"},         {1999, false, true, "2.0K"},
      {123, true, false, "123"},           {0.4, false, false, "0"},
      {-5000, false, true, "-5000"},       {1e15, true, true, "1,000,000,000,000K"},
  };
  // "\3" is one byte of value 3, a group size; the digit "3" would be a different number.
  const std::locale invariant = Culture(',', '.', "\3");
  for (const Case& c : cases)
    EXPECT_EQ(FormattedString::FromDouble(c.number, c.commas, c.k, invariant), c.text)
        << c.number << " commas " << c.commas << " k " << c.k;
}

TEST(FromDoubleTest, SeparatorsAndGroupingComeFromTheCulture) {
  const std::locale dots = Culture('.', ',', "\3");
  EXPECT_EQ(FormattedString::FromDouble(1234567, true, false, dots), "1.234.567");
  EXPECT_EQ(FormattedString::FromDouble(1234567, true, true, dots), "1.234,6K");
  EXPECT_EQ(FormattedString::FromDouble(1500, false, true, dots), "1,5K") << "the decimal mark without grouping too";
  // The last group has three digits and those before it two, the last size repeating: 678, then
  // 45, 23 and the remaining 1.
  EXPECT_EQ(FormattedString::FromDouble(12345678, true, false, Culture(',', '.', "\3\2")), "1,23,45,678");
  // An empty grouping means no groups, so no separator appears even though commas were asked for.
  EXPECT_EQ(FormattedString::FromDouble(12345678, true, false, Culture(',', '.', "")), "12345678");
}

TEST(FromDoubleTest, DefaultCultureAlwaysGroupsThousands) {
  const std::string text = FormattedString::FromDouble(1234, true, false);
  // The separator depends on the machine's locale, so only its place is checked: one digit, one
  // byte, three digits. An ungrouped result would have four characters.
  ASSERT_EQ(text.size(), 5u) << text;
  EXPECT_EQ(text.front(), '1');
  EXPECT_EQ(text.substr(2), "234");
  EXPECT_FALSE(std::use_facet<std::numpunct<char>>(FormattedString::Culture()).grouping().empty());
}

TEST(FromDoubleTest, NotANumberAndInfinityHaveTextForms) {
  EXPECT_EQ(FormattedString::FromDouble(std::nan(""), true, true), "NaN");
  // -HUGE_VAL is negative infinity for these doubles. Neither commas nor K are added to such
  // values.
  EXPECT_EQ(FormattedString::FromDouble(-HUGE_VAL, true, true), "-∞");
}

TEST(ToSentenceCaseTest, LowersThenRaisesSentenceStarts) {
  struct Case {
    const char* in;
    const char* out;
  };
  // The text is first lowered as a whole. A letter is then raised at the start and after a period,
  // question mark, exclamation mark or colon that is followed by white space, of any length and
  // including line breaks. "no.space" has no white space, so its s stays small, and in "1st" the
  // digit uses up the sentence start.
  const Case cases[] = {
      {"HELLO. WORLD", "Hello. World"},
      {"what? yes! ok: fine.   next", "What? Yes! Ok: Fine.   Next"},
      {"1st place. WELL done", "1st place. Well done"},
      {"no.space", "No.space"},
      {"", ""},
      {"end.", "End."},
      {"a.\n\tb", "A.\n\tB"},
  };
  for (const Case& c : cases) EXPECT_EQ(FormattedString::ToSentenceCase(c.in), c.out) << c.in;
}

}  // namespace
}  // namespace ludo
