// Number formatting with locale grouping and exact one-decimal rounding; sentence case by regular expression.
// libstdc++ 12's <regex> sets off a false -Wmaybe-uninitialized inside std::function when built with the
// sanitizers; the headers are read with that warning off.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#include "client/common/formatted_string.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cmath>
#include <cstdio>
#include <regex>
#include <stdexcept>
#pragma GCC diagnostic pop

namespace ludo {
namespace {

// Groups of three with "," as the invariant culture writes them.
class InvariantPunct : public std::numpunct<char> {
 protected:
  char do_thousands_sep() const override { return ','; }
  char do_decimal_point() const override { return '.'; }
  std::string do_grouping() const override { return "\3"; }
};

std::locale EnvironmentCulture() {
  try {
    std::locale user("");
    if (!std::use_facet<std::numpunct<char>>(user).grouping().empty()) return user;
  } catch (const std::runtime_error&) {
    // The environment names a locale that is not installed.
  }
  return std::locale(std::locale::classic(), new InvariantPunct);
}

// The decimal digits of a whole, non-negative number.
std::string WholeDigits(double whole) {
  char buffer[400];
  std::snprintf(buffer, sizeof buffer, "%.0f", whole);
  return buffer;
}

// Inserts the culture's separator between the groups its grouping string describes, counted from the right.
std::string Group(const std::string& digits, const std::numpunct<char>& punct) {
  const std::string grouping = punct.grouping();
  if (grouping.empty()) return digits;
  std::string out;
  std::size_t group = 0;
  int left = grouping[0];
  for (std::size_t i = digits.size(); i-- > 0;) {
    out.push_back(digits[i]);
    if (i > 0 && left > 0 && left != CHAR_MAX && --left == 0) {
      out.push_back(punct.thousands_sep());
      if (group + 1 < grouping.size()) ++group;
      left = grouping[group];
    }
  }
  std::reverse(out.begin(), out.end());
  return out;
}

}  // namespace

const std::locale& FormattedString::Culture() {
  static const std::locale culture = EnvironmentCulture();
  return culture;
}

std::string FormattedString::FromDouble(double number, bool useCommas, bool useK) {
  return FromDouble(number, useCommas, useK, Culture());
}

std::string FormattedString::FromDouble(double number, bool useCommas, bool useK, const std::locale& culture) {
  if (std::isnan(number)) return "NaN";
  if (std::isinf(number)) return number > 0 ? "∞" : "-∞";
  const double whole = std::floor(number);
  const bool thousands = useK && whole > 999;
  const double value = thousands ? whole / 1000 : whole;
  const bool oneDecimal = value != std::floor(value);
  // A fraction only arises in thousands; tenths of a thousand are hundreds, rounded half away from zero.
  const double shown = oneDecimal ? std::round(whole / 100) : value;
  std::string digits = WholeDigits(std::fabs(shown));
  std::string tenths;
  if (oneDecimal) {
    if (digits.size() < 2) digits.insert(0, 2 - digits.size(), '0');
    tenths = digits.substr(digits.size() - 1);
    digits.pop_back();
  }
  const auto& punct = std::use_facet<std::numpunct<char>>(culture);
  std::string text = shown < 0 ? "-" : "";
  text += useCommas ? Group(digits, punct) : digits;
  if (oneDecimal) text += punct.decimal_point() + tenths;
  if (thousands) text += "K";
  return text;
}

std::string FormattedString::ToSentenceCase(const std::string& text) {
  static const std::regex sentenceStart(R"((^[a-z])|[?!.:]\s+(.))");
  std::string lower = text;
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  std::string out;
  auto copied = lower.cbegin();
  for (std::sregex_iterator it(lower.begin(), lower.end(), sentenceStart), end; it != end; ++it) {
    out.append(copied, (*it)[0].first);
    for (char c : it->str()) out.push_back(static_cast<char>(std::toupper(static_cast<unsigned char>(c))));
    copied = (*it)[0].second;
  }
  out.append(copied, lower.cend());
  return out;
}

}  // namespace ludo
