// The client's debug log: one sink of free-text lines that tests can capture.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace ludo {

// Writes one line to the debug log (stderr unless a capture is active).
void Log(std::string_view line);

// While alive, every log line is kept in `lines` instead of going to stderr.
class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  const std::vector<std::string>& lines() const { return lines_; }
  bool Contains(std::string_view fragment) const;
  void Clear() { lines_.clear(); }

 private:
  friend void Log(std::string_view line);
  std::vector<std::string> lines_;
  LogCapture* previous_;
};

// Turns the log off entirely (benchmarks, quiet runs); capture still works.
void SetLogSilenced(bool silenced);

}  // namespace ludo
