// The codes of private tables: drawn from a CSPRNG over letters and digits that cannot be mistaken for each other.
#pragma once

#include <string>
#include <string_view>

namespace ludo::server::match {

// No 0/O, 1/I/L, 5/S, 2/Z, 8/B or U/V: a code read aloud or copied by hand stays the same code.
inline constexpr std::string_view kPrivateCodeAlphabet = "34679ACDEFGHJKMNPQRTWXY";
inline constexpr std::size_t kPrivateCodeLength = 6;

// A new code of kPrivateCodeLength characters, each drawn uniformly (libsodium).
std::string NewPrivateCode();
// The code a member typed as tables are keyed: spaces around it dropped, letters upper case.
std::string TypedCode(std::string_view typed);

}  // namespace ludo::server::match
