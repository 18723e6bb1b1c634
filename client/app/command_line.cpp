// Parsing of the ludo command line.
#include "client/app/command_line.h"

#include <charconv>

namespace ludo {

// Walks the arguments once, from left to right, and fills a CommandLine; an option that takes
// values moves the index past them. The first mistake sets the error text and ends the parse,
// leaving whatever was already filled in, so the caller has to test error before it uses the other
// fields.
CommandLine ParseCommandLine(const std::vector<std::string>& args) {
  CommandLine cl;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    auto need = [&](std::size_t n) {
      // The values follow index i, so the last one sits at i + n: with "--screenshot Lobby" alone,
      // 0 + 2 < 2 is false and the error is set.
      if (i + n < args.size()) return true;
      cl.error = a + " needs " + std::to_string(n) + (n == 1 ? " value" : " values");
      return false;
    };
    if (a == "--help" || a == "-h") {
      // Parsing goes on after this, so a later unknown option is still an error and a later
      // --screenshot replaces the mode.
      cl.mode = CommandLine::Mode::Help;
    } else if (a == "--scene") {
      if (!need(1)) return cl;
      cl.scene = args[++i];
    } else if (a == "--screenshot") {
      if (!need(2)) return cl;
      cl.mode = CommandLine::Mode::Screenshot;
      cl.scene = args[++i];
      cl.screenshotFile = args[++i];
    } else if (a == "--frames") {
      if (!need(1)) return cl;
      const std::string& v = args[++i];
      auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), cl.frames);
      // The whole text has to be consumed: "12x" stops at the x and is refused, as are "0" and a
      // number too large for an int.
      if (ec != std::errc() || end != v.data() + v.size() || cl.frames < 1) {
        cl.error = "--frames needs a whole number of at least 1, not '" + v + "'";
        return cl;
      }
    } else {
      cl.error = "unknown option '" + a + "' (see --help)";
      return cl;
    }
  }
  return cl;
}

std::string UsageText() {
  return "Usage: ludo [options] [settings]\n"
         "\n"
         "Options:\n"
         "  (none)                              open the window at the app's first scene\n"
         "  --scene NAME                        open the window at scene NAME\n"
         "  --screenshot SCENE FILE [--frames N] build SCENE without a display, run N frames (default 10),\n"
         "                                      write a 720 x 1280 PNG to FILE and exit\n"
         "  --help                              show this text\n";
}

}  // namespace ludo
