// A positive whole number typed by a member: decimal digits only, from 1 to a maximum.
#pragma once

#include <charconv>
#include <cstdint>
#include <optional>
#include <string_view>

namespace ludo::server::account {

// "12" gives 12; "", "0", "-3", "+3", "1.5", "1e3", " 7", "12abc" or a value past `max` give nothing.
inline std::optional<std::int32_t> PositiveWholeNumber(std::string_view text, std::int32_t max) {
  if (text.empty() || text.front() < '0' || text.front() > '9') return std::nullopt;
  std::int64_t value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size() || value < 1 || value > max) return std::nullopt;
  return static_cast<std::int32_t>(value);
}

}  // namespace ludo::server::account
