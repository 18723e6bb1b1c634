// Client text made safe for a log line: escaped so it cannot forge lines, and capped in length.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace ludo::server {

// Bytes of client text a log line keeps by default; names and zones are far shorter when valid.
inline constexpr std::size_t kLogTextBytes = 64;

// Control characters, backslash and bytes that are not UTF-8 become \n, \\ or \xNN escapes; text past
// max_bytes is cut on a character boundary and marked with "...(N bytes)" giving the full length.
std::string LogText(std::string_view text, std::size_t max_bytes = kLogTextBytes);

}  // namespace ludo::server
