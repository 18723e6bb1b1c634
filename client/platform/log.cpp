// The debug log sink and its test capture.
#include "client/platform/log.h"

#include <cstdio>

namespace ludo {
namespace {
// The innermost live capture; outer ones are reached through previous_.
LogCapture* g_capture = nullptr;
bool g_silenced = false;
}  // namespace

void Log(std::string_view line) {
  if (g_capture != nullptr) {
    g_capture->lines_.emplace_back(line);
    return;
  }
  if (g_silenced) return;
  // A string_view need not end in a null character, so the length is passed as the precision.
  std::fprintf(stderr, "%.*s\n", static_cast<int>(line.size()), line.data());
}

// Captures nest like a stack, so they must be destroyed in reverse order of creation.
LogCapture::LogCapture() : previous_(g_capture) { g_capture = this; }
LogCapture::~LogCapture() { g_capture = previous_; }

bool LogCapture::Contains(std::string_view fragment) const {
  for (const auto& l : lines_)
    if (l.find(fragment) != std::string::npos) return true;
  return false;
}

void SetLogSilenced(bool silenced) { g_silenced = silenced; }

}  // namespace ludo
