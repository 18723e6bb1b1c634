// FormattedString: numbers with the culture's digit grouping and a "K" abbreviation, and sentence case.
#pragma once

#include <locale>
#include <string>

namespace ludo {

class FormattedString {
 public:
  // The whole part of `number`; with useK and above 999 in thousands followed by "K". A value with a fraction
  // gets one decimal, a midpoint rounding away from zero (1250 with useK gives "1.3K"). With useCommas the
  // digits are grouped as the culture groups them.
  static std::string FromDouble(double number, bool useCommas, bool useK);
  static std::string FromDouble(double number, bool useCommas, bool useK, const std::locale& culture);

  // Lower case, then upper case for the first letter of the text and the first character after any of
  // ? ! . : followed by white space.
  static std::string ToSentenceCase(const std::string& text);

  // The user's locale from the environment when it groups digits; otherwise (the "C" or "POSIX" locale, or
  // a locale that is not installed) "," between groups of three digits and "." before decimals.
  static const std::locale& Culture();
};

}  // namespace ludo
