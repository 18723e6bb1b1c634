// The character rules of user names and display names.
#include "server/ludo/name_rules.h"

#include <algorithm>
#include <cstdint>

#include "protocol/account_limits.h"
#include "protocol/utf8.h"

namespace ludo::server::ludo_ext {

namespace {

// Decides which user names and display names are accepted, and gives the one form user names are
// compared in. User names must consist of listed ASCII characters, so their length in bytes is
// also their length in characters. Display names are decoded as UTF-8 and refused at the first
// control or invisible code point. The functions share no state, and folding does not check the
// name it is given.
bool UsernameChar(unsigned char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '.' || c == '-';
}

// Code points that draw nothing or steer the text's direction: a name made of them, or hiding them,
// looks like another member's name.
bool Invisible(std::uint32_t cp) {
  struct Range {
    std::uint32_t first, last;
  };
  // Both ends belong to a range: U+200F is refused, U+2010 passes.
  static constexpr Range kRanges[] = {
      {0x00AD, 0x00AD}, {0x034F, 0x034F}, {0x061C, 0x061C},   {0x115F, 0x1160},   {0x17B4, 0x17B5}, {0x180B, 0x180F},
      {0x200B, 0x200F}, {0x2028, 0x202E}, {0x2060, 0x206F},   {0x3164, 0x3164},   {0xFE00, 0xFE0F}, {0xFEFF, 0xFEFF},
      {0xFFA0, 0xFFA0}, {0xFFF0, 0xFFFB}, {0x1D173, 0x1D17A}, {0xE0000, 0xE0FFF},
  };
  return std::any_of(std::begin(kRanges), std::end(kRanges),
                     [cp](const Range& r) { return cp >= r.first && cp <= r.last; });
}

}  // namespace

bool ValidUsername(std::string_view name) {
  return name.size() >= protocol::kMinUserNameChars && name.size() <= protocol::kMaxUserNameChars &&
         std::all_of(name.begin(), name.end(), [](char c) { return UsernameChar(static_cast<unsigned char>(c)); });
}

std::string FoldedUsername(std::string_view name) {
  std::string folded(name);
  // Works on ASCII letters alone, whatever the locale; other bytes stay as they are, so "Ann.B"
  // and "aNN.b" both become "ann.b".
  for (char& c : folded)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return folded;
}

bool ValidDisplayName(std::string_view name) {
  if (name.empty() || name.size() > 64) return false;
  bool seen_visible = false;
  // The loop has no step of its own: DecodeUtf8 has to move i past the code point it read.
  for (std::size_t i = 0; i < name.size();) {
    const auto decoded = protocol::DecodeUtf8(name, i);
    if (!decoded) return false;
    const std::uint32_t cp = *decoded;
    if (cp < 0x20 || (cp >= 0x7F && cp <= 0x9F) || Invisible(cp)) return false;
    // Blanks may stand between visible characters but cannot make up the whole name.
    seen_visible = seen_visible || (cp != ' ' && cp != 0x00A0 && cp != 0x3000);
  }
  return seen_visible;
}

}  // namespace ludo::server::ludo_ext
