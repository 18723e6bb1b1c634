// The server's log: one line per event on standard error, with a UTC timestamp; callers never pass secrets
// and pass client text through LogText (log_text.h).
#pragma once

#include <string_view>

namespace ludo::server {
void LogLine(std::string_view text);
}
