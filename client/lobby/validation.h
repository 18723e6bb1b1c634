// Validation: text checks for user names, passwords and e-mail addresses, built on counted pattern matches.
#pragma once

#include <string>
#include <string_view>

namespace ludo {

// The patterns are POSIX extended regular expressions (glibc's matcher, which needs no recursion per
// character, so a 10,000-character text is as safe as a short one). Matching is byte-wise in the "C"
// locale: letters, digits and \w are ASCII only; other UTF-8 characters match none of them.
class Validation {
 public:
  // At least one space, line feed, form feed or backspace.
  static bool HasEmptyChars(std::string_view s);
  static bool HasUpperCaseAlphabet(std::string_view s);
  static bool HasLowerCaseAlphabet(std::string_view s);
  static bool HasNumber(std::string_view s);
  // At least one ASCII punctuation character: ! " # $ % & ' ( ) * + , - . / : ; < = > ? @ [ \ ] ^ _ ` { | } ~
  static bool HasSpecialChar(std::string_view s);
  // min <= length <= max, the length counted in characters (UTF-8 code points).
  static bool HasLengthBetween(std::string_view s, std::size_t min, std::size_t max);
  // Exactly one match of \w+@\w{2,}\.\w{2,}: a text holding two addresses is not an address.
  static bool IsEmail(std::string_view s);
  // No empty character, 8 to 15 characters, an upper-case letter, a lower-case letter and a digit.
  static bool IsStrongPassword(std::string_view s);
  // The number of non-overlapping matches of `pattern` in `s`, scanning left to right; an empty match
  // moves the scan on by one byte. A pattern that does not compile counts 0 and logs a line.
  static int GetRegexMatchCount(std::string_view s, const std::string& pattern);
};

}  // namespace ludo
