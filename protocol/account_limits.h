// The lengths the account commands accept, shared by the server's checks and the app's entry fields.
#pragma once

#include <cstddef>

namespace ludo::protocol {

inline constexpr std::size_t kMinUserNameChars = 3;
inline constexpr std::size_t kMaxUserNameChars = 24;
inline constexpr std::size_t kMinPasswordChars = 6;
inline constexpr std::size_t kMaxPasswordChars = 128;
inline constexpr std::size_t kMaxEmailBytes = 254;
inline constexpr std::size_t kOneTimePasswordDigits = 6;

}  // namespace ludo::protocol
