// Command-line options of ludo-loadgen.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <string>

namespace ludo::loadgen {

enum class Mode { kEcho, kIdle, kLogin, kSlowFrame, kMatch };

struct Options {
  std::uint16_t port = 0;
  int connections = 100;
  double seconds = 10;  // measuring window
  double warmup_seconds = 3;
  double grace_seconds = 2;       // answers are awaited this long after the window; later ones are late
  double idle_hold_seconds = 30;  // idle mode: how long the seated connections are held before reading
  pid_t server_pid = 0;
  Mode mode = Mode::kEcho;
  double rate = 0;                          // requests per second per connection; 0 = closed loop
  int threads = 0;                          // 0: chosen from the machine
  bool busy_poll = false;                   // workers spin instead of sleeping in epoll_wait
  int sources = 1;                          // loopback source addresses 127.0.0.1 ... 127.0.0.N, taken in turn
  std::uint32_t frame_bytes = 1024 * 1024;  // slow-frame mode: the length each connection announces
  // Match mode: this many 4-seat tables of bots at once (connections is four times it), at this pace, for
  // tables of this fee; each bot is a bench account holding bench_amount.
  int matches = 0;
  bool human_pace = true;
  int fee = 500;
  int bench_amount = 1000000;
};

// Parses argv; on failure returns false with a message in *error.
bool ParseOptions(int argc, char** argv, Options& out, std::string* error);
const char* Usage();

}  // namespace ludo::loadgen
