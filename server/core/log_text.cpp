// Escaping and capping of client text for the log.
#include "server/core/log_text.h"

#include <cstdio>

#include "protocol/utf8.h"

namespace ludo::server {

namespace {

// Length of the well-formed UTF-8 sequence that starts text, 0 when it is not one (or is a C1 control).
std::size_t SequenceLength(std::string_view text) {
  std::size_t n = 0;
  const auto cp = protocol::DecodeUtf8(text, n);
  return cp && !(*cp >= 0x80 && *cp <= 0x9F) ? n : 0;
}

void AppendEscape(std::string& out, unsigned char c) {
  if (c == '\n') return out.append("\\n"), void();
  if (c == '\r') return out.append("\\r"), void();
  if (c == '\t') return out.append("\\t"), void();
  if (c == '\\') return out.append("\\\\"), void();
  char hex[5];
  std::snprintf(hex, sizeof hex, "\\x%02X", c);
  out.append(hex);
}

}  // namespace

std::string LogText(std::string_view text, std::size_t max_bytes) {
  std::string out;
  out.reserve(std::min(text.size(), max_bytes) + 8);
  std::size_t i = 0;
  while (i < text.size()) {
    const auto c = static_cast<unsigned char>(text[i]);
    const std::size_t n = c < 0x80 ? 1 : SequenceLength(text.substr(i));
    if (i + std::max<std::size_t>(n, 1) > max_bytes) break;
    if (n == 1 && c >= 0x20 && c != 0x7F && c != '\\') {
      out.push_back(static_cast<char>(c));
    } else if (n > 1) {
      out.append(text.substr(i, n));
    } else {
      AppendEscape(out, c);
    }
    i += std::max<std::size_t>(n, 1);
  }
  if (i < text.size()) out += "...(" + std::to_string(text.size()) + " bytes)";
  return out;
}

}  // namespace ludo::server
