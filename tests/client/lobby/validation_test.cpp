// Validation's text checks, including very long and non-ASCII texts.
#include "client/lobby/validation.h"

#include <gtest/gtest.h>

#include <string>

namespace ludo {
namespace {

// A strong password has 8 to 15 characters with an ASCII upper-case letter, a lower-case letter
// and a digit, and no space or backspace. Most of the failing cases break a single rule, so a
// failure points to the rule concerned.
TEST(ValidationTest, StrongPasswordRules) {
  const struct {
    std::string password;
    bool strong;
  } cases[] = {
      {"Abcdefg1", true},           // 8 characters
      {"Abcdefghijklmn1", true},    // 15
      {"Abcdefghijklmno1", false},  // 16
      {"Abcdef1", false},           // 7
      {"abcdefg1", false},          // no upper case
      {"ABCDEFG1", false},          // no lower case
      {"Abcdefgh", false},          // no digit
      {"Abcd efg1", false},         // a space
      {"Abcd\befg1", false},        // a backspace
      {"Abcdefg1!", true},          // a special character is allowed, not needed
      {"Äbcdefg1", false},          // Ä is no ASCII upper-case letter
      {"Abcdéfg1", true},           // 8 characters although 9 bytes
      {std::string(10000, 'A') + "a1", false},
  };
  // Only the first 20 bytes are printed, which keeps the very long case from flooding the output.
  for (const auto& c : cases) EXPECT_EQ(Validation::IsStrongPassword(c.password), c.strong) << c.password.substr(0, 20);
}

TEST(ValidationTest, EmailNeedsExactlyOneAddress) {
  EXPECT_TRUE(Validation::IsEmail("ann@example.org"));
  // The address is searched for inside the text, so other words and punctuation around it do no
  // harm; a second address does.
  EXPECT_TRUE(Validation::IsEmail("mail: ann_1@ex.org!"));
  EXPECT_FALSE(Validation::IsEmail("ann@example.org bob@example.org"));
  // One character before the dot is too few, and so is one after it in the next case, while ex.org
  // above passes.
  EXPECT_FALSE(Validation::IsEmail("ann@e.org"));
  EXPECT_FALSE(Validation::IsEmail("ann@example.o"));
  EXPECT_FALSE(Validation::IsEmail("ann.example.org"));
  EXPECT_FALSE(Validation::IsEmail("änn@exämple.org")) << "\\w is ASCII: the domain breaks at ä";
  EXPECT_TRUE(Validation::IsEmail(std::string(10000, 'a') + "@example.org"));
  EXPECT_FALSE(Validation::IsEmail(std::string(10000, 'a')));
}

TEST(ValidationTest, CharacterClasses) {
  EXPECT_TRUE(Validation::HasEmptyChars("a b"));
  EXPECT_TRUE(Validation::HasEmptyChars("a\nb"));
  EXPECT_TRUE(Validation::HasEmptyChars("a\fb"));
  EXPECT_FALSE(Validation::HasEmptyChars("a\tb")) << "a tab is not among the empty characters";
  EXPECT_TRUE(Validation::HasUpperCaseAlphabet("abC"));
  EXPECT_FALSE(Validation::HasUpperCaseAlphabet("abc"));
  EXPECT_TRUE(Validation::HasLowerCaseAlphabet("ABc"));
  EXPECT_FALSE(Validation::HasLowerCaseAlphabet("ABC"));
  EXPECT_TRUE(Validation::HasNumber("ab7"));
  EXPECT_FALSE(Validation::HasNumber("abc"));
}

TEST(ValidationTest, SpecialCharactersAreTheAsciiPunctuation) {
  // Takes all 32 ASCII punctuation characters one at a time, so a failure names the character.
  for (char c : std::string("!\"#$%&'()*+,-./:;<=>?@[\\]^_`{|}~"))
    EXPECT_TRUE(Validation::HasSpecialChar(std::string("abc") + c)) << c;
  EXPECT_FALSE(Validation::HasSpecialChar("abc123"));
  EXPECT_FALSE(Validation::HasSpecialChar("abc def"));
  // The sign is two bytes in UTF-8, and neither may be taken for punctuation.
  EXPECT_FALSE(Validation::HasSpecialChar("ab\xC2\xA7")) << "§ is not ASCII";
}

TEST(ValidationTest, LengthCountsCharacters) {
  // Three characters in six bytes; equal limits also show that both ends are included.
  EXPECT_TRUE(Validation::HasLengthBetween("äöü", 3, 3));
  EXPECT_FALSE(Validation::HasLengthBetween("", 1, 5));
  EXPECT_TRUE(Validation::HasLengthBetween("", 0, 0));
  EXPECT_FALSE(Validation::HasLengthBetween("abcdef", 1, 5));
}

TEST(ValidationTest, MatchCountIsNonOverlapping) {
  // The matches start at 0 and 2. Counting overlaps would give 3.
  EXPECT_EQ(Validation::GetRegexMatchCount("aaaa", "aa"), 2);
  EXPECT_EQ(Validation::GetRegexMatchCount("a1b22c333", "[0-9]+"), 3);
  // Positions 0, 1 and 2 and the end of the text each give one.
  EXPECT_EQ(Validation::GetRegexMatchCount("abc", "x*"), 4) << "an empty match at every position";
  EXPECT_EQ(Validation::GetRegexMatchCount(std::string(10000, '7'), "[0-9]"), 10000);
  // A pattern that does not compile counts as no match and lets no exception out.
  EXPECT_EQ(Validation::GetRegexMatchCount("abc", "[unclosed"), 0);
}

}  // namespace
}  // namespace ludo
