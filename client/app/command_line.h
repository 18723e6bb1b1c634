// The ludo command line: what to run (window, one scene, a screenshot, help) parsed from the arguments.
#pragma once

#include <string>
#include <vector>

namespace ludo {

struct CommandLine {
  enum class Mode { Window, Screenshot, Help };
  Mode mode = Mode::Window;
  std::string scene;  // empty: the app's first scene
  std::string screenshotFile;
  int frames = 10;    // frames run before a screenshot is written
  std::string error;  // set when the arguments are wrong
};

// Parses the arguments that are not settings.
CommandLine ParseCommandLine(const std::vector<std::string>& args);
std::string UsageText();

}  // namespace ludo
