// Small helpers of the interface code: sub-arrays, dictionary updates, dumps, ranges, rounding, colours, nodes.
#pragma once

#include <algorithm>
#include <charconv>
#include <cmath>
#include <sstream>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "client/common/formatted_string.h"
#include "client/platform/math.h"
#include "client/platform/node.h"

namespace ludo {

namespace ArrayExt {
// The elements from `start` to `end` inclusive, both clamped into the array; empty when end < 0, when start is
// past the end, or when start comes after end.
template <class T>
std::vector<T> SubArray(const std::vector<T>& array, int start, int end) {
  const int length = static_cast<int>(array.size());
  if (end < 0 || start >= length) return {};
  start = std::clamp(start, 0, length - 1);
  end = std::clamp(end, 0, length - 1);
  const int count = std::clamp(end - start + 1, 0, length);
  return std::vector<T>(array.begin() + start, array.begin() + start + count);
}
}  // namespace ArrayExt

namespace DictionaryExt {
// Replaces the value of an existing key or adds the key.
template <class Map, class K, class V>
void SetOrAdd(Map& dictionary, K&& key, V&& value) {
  dictionary.insert_or_assign(std::forward<K>(key), std::forward<V>(value));
}
}  // namespace DictionaryExt

namespace NumbersExt {
inline double Lerp(double a, double z, float f) { return a + (z - a) * f; }
}  // namespace NumbersExt

namespace Extensions {

using ArrayExt::SubArray;
using DictionaryExt::SetOrAdd;

// The colour with alpha = 1 − transparency.
inline Color transparent(Color color, float transparency) {
  color.a = 1 - transparency;
  return color;
}

// The text form of one item: texts as they are, numbers in their shortest exact form, true/false as
// "True"/"False", anything else through its stream output.
template <class T>
std::string ToText(const T& item) {
  if constexpr (std::is_convertible_v<const T&, std::string_view>) {
    return std::string(std::string_view(item));
  } else if constexpr (std::is_same_v<T, bool>) {
    return item ? "True" : "False";
  } else if constexpr (std::is_same_v<T, char>) {
    return std::string(1, item);
  } else if constexpr (std::is_arithmetic_v<T>) {
    char buffer[64];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, item);
    return std::string(buffer, result.ptr);
  } else {
    std::ostringstream out;
    out << item;
    return out.str();
  }
}

// The text forms of all items joined by `separator` (none before the first).
template <class Collection>
std::string GetDump(const Collection& collection, char separator) {
  std::string dump;
  bool first = true;
  for (const auto& item : collection) {
    if (!first) dump.push_back(separator);
    first = false;
    dump += ToText(item);
  }
  return dump;
}

template <class Number>
requires std::is_arithmetic_v<Number> std::string ToFormattedString(Number number, bool useCommas, bool useK) {
  return FormattedString::FromDouble(static_cast<double>(number), useCommas, useK);
}

// True when max ≥ min and min ≤ val ≤ max.
template <class T>
bool IsInBetween(const T& val, const T& min, const T& max) {
  return max >= min && min <= val && val <= max;
}

// `val` minus the remainder of val ÷ roundTo, the remainder taking the sign of val (17, 5 → 15; −17, 5 → −15).
// A roundTo of 0 leaves val as it is.
template <class T>
requires std::is_arithmetic_v<T> T RoundTo(T val, T roundTo) {
  if (roundTo == 0) return val;
  if constexpr (std::is_integral_v<T>) return static_cast<T>(val - val % roundTo);
  else return val - std::fmod(val, roundTo);
}

// "#RRGGBB": each channel clamped to 0..1, scaled to 0..255 and rounded to the nearest value; alpha left out.
std::string ToHex(Color color);

// A copy of the subtree of `t` as the last child of t's parent, or of `parent`; see node_copy.h for what is
// copied. Null when `t` has no parent and none is given.
Node* Duplicate(const Node& t);
Node* Duplicate(const Node& t, Node& parent);

// Destroys every child of `t`.
void ClearChildren(Node& t);

}  // namespace Extensions
}  // namespace ludo
