// Writes timestamped log lines to standard error in one write each, so lines never interleave.
#include "server/core/log.h"

#include <unistd.h>

#include <chrono>
#include <ctime>
#include <string>

namespace ludo::server {

void LogLine(std::string_view text) {
  const auto now = std::chrono::system_clock::now();
  const std::time_t t = std::chrono::system_clock::to_time_t(now);
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
  std::tm tm{};
  gmtime_r(&t, &tm);
  char stamp[96];
  std::snprintf(stamp, sizeof stamp, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ ", tm.tm_year + 1900, tm.tm_mon + 1,
                tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec, static_cast<int>(ms));
  std::string line = stamp;
  // One call is one line, whatever the text holds; client text is escaped fully by LogText before.
  for (const char c : text) {
    if (c == '\n') line.append("\\n");
    else if (c == '\r') line.append("\\r");
    else line.push_back(c);
  }
  line.push_back('\n');
  [[maybe_unused]] auto written = ::write(STDERR_FILENO, line.data(), line.size());
}

}  // namespace ludo::server
