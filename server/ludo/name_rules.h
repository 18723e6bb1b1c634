// What a user name and a display name may be; user names are checked before any store, throttle or log use.
#pragma once

#include <string>
#include <string_view>

namespace ludo::server::ludo_ext {

// 3 to 24 of the letters a-z and A-Z, digits and the signs _ . - ; unique without regard to letter case.
bool ValidUsername(std::string_view name);
// The form a name is compared in (ASCII lower case): the throttle's key and the store's uniqueness.
std::string FoldedUsername(std::string_view name);
// Well-formed UTF-8 of at most 64 bytes, not blank, with no control character (C0, DEL, C1), no line or
// paragraph separator and no invisible format or filler character (zero-width spaces and joiners, bidi
// controls, soft hyphen, word joiner, byte order mark, tag characters, Hangul fillers and the like).
bool ValidDisplayName(std::string_view name);

}  // namespace ludo::server::ludo_ext
