// Parsing of ludo-loadgen's flags.
#include "bench/loadgen/options.h"

#include <cstdlib>
#include <string_view>

namespace ludo::loadgen {

// Turns the command line into an Options and supplies the help text. ParseOptions walks the
// arguments once and writes each value straight into the caller's Options, so a flag not given
// keeps its default and a repeated flag keeps its last value. The checks that join several options
// come after the walk, since flags may stand in any order. On failure the Options may already be
// partly changed. The help text spells out several defaults by hand, so a default changed in
// Options has to be changed here too.
const char* Usage() {
  return "Usage: ludo-loadgen --port P --connections N --seconds S --server-pid PID\n"
         "                    [--mode echo|idle|login|slow-frame] [--rate R] [--warmup S] [--grace S]\n"
         "                    [--idle-hold S] [--threads T] [--busy-poll] [--sources N] [--frame-bytes B]\n"
         "       ludo-loadgen --mode match --matches N --seconds S --port P --server-pid PID [--pace human|flat]\n"
         "                    [--fee F] [--bench-amount A] [--warmup S] [--grace S] [--threads T]\n"
         "Drives a ludo-server started with --bench-commands on 127.0.0.1 and prints 'name: value' lines\n"
         "(match mode: also with --max-messages-per-second 0 and --max-connections-per-address 0).\n"
         "  echo   rooms of 4; each connection sends an echo request and waits for it (closed loop),\n"
         "         or with --rate sends R a second on a fixed schedule (open loop); every answer's seq and\n"
         "         fields are checked\n"
         "  idle   N connections seated in rooms of 4 that only keep alive, held --idle-hold S (default 30);\n"
         "         reports the server's memory per connection and its CPU over the hold\n"
         "  login  signs up one member per connection, then measures password logins per second\n"
         "  slow-frame  each connection announces a frame of B bytes (default 1 MiB) before the handshake and\n"
         "         sends all of it but the last byte over the window; reports the server's memory meanwhile\n"
         "  match  N tables of 4 bot members at once (bench accounts holding A, default 1,000,000), each playing\n"
         "         its matches by the strong rule through the match protocol and taking the next table when one\n"
         "         ends; --pace human (default) waits about 1 s before each roll and move, flat not at all;\n"
         "         reports matches and rolls per second, messages per roll and the \"DiceNumber\" round trip\n"
         "  --grace S  answers are awaited S s (default 2) after the window; a request still unanswered then\n"
         "         is late, and its age at that moment goes into the percentiles\n"
         "  --busy-poll  workers spin instead of sleeping (the server then does not pay for waking them)\n"
         "  --sources N  connections come from 127.0.0.1 ... 127.0.0.N in turn (default 1)\n"
         "A run whose figures do not stand (connections lost or closed by the server, error frames, refusals,\n"
         "late or lost requests, wrong answers, no round trips) ends with one line 'ludo-loadgen: invalid run:\n"
         "...' and exit status 1.\n";
}

bool ParseOptions(int argc, char** argv, Options& out, std::string* error) {
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    // The one flag without a value, so it is handled before the check below and may stand last.
    if (arg == "--busy-poll") {
      out.busy_poll = true;
      continue;
    }
    // This comes before the flag's name is looked up, so an unknown flag in last place is reported
    // as needing a value.
    if (i + 1 >= argc) {
      *error = std::string(arg) + " needs a value";
      return false;
    }
    // Moves i onto the value, so the loop's own step then lands on the next flag. Text that is no
    // number becomes 0 in atoi, so "--port abc" is refused by the last check of this function.
    const char* value = argv[++i];
    if (arg == "--port") out.port = static_cast<std::uint16_t>(std::atoi(value));
    else if (arg == "--connections") out.connections = std::atoi(value);
    else if (arg == "--seconds") out.seconds = std::atof(value);
    else if (arg == "--warmup") out.warmup_seconds = std::atof(value);
    else if (arg == "--grace") out.grace_seconds = std::atof(value);
    else if (arg == "--idle-hold") out.idle_hold_seconds = std::atof(value);
    else if (arg == "--server-pid") out.server_pid = std::atoi(value);
    else if (arg == "--rate") out.rate = std::atof(value);
    else if (arg == "--threads") out.threads = std::atoi(value);
    else if (arg == "--sources") out.sources = std::atoi(value);
    else if (arg == "--matches") out.matches = std::atoi(value);
    else if (arg == "--fee") out.fee = std::atoi(value);
    else if (arg == "--bench-amount") out.bench_amount = std::atoi(value);
    else if (arg == "--pace") {
      const std::string_view pace = value;
      // The comma expression stores the message and then yields false, so one return does both.
      // The unknown mode below is handled the same way.
      if (pace != "human" && pace != "flat") return *error = "unknown pace " + std::string(pace), false;
      out.human_pace = pace == "human";
    } else if (arg == "--frame-bytes") out.frame_bytes = static_cast<std::uint32_t>(std::strtoul(value, nullptr, 10));
    else if (arg == "--mode") {
      // The string_view makes the comparisons below go by content, where a plain char pointer
      // would be compared by address.
      const std::string_view m = value;
      if (m == "echo") out.mode = Mode::kEcho;
      else if (m == "idle") out.mode = Mode::kIdle;
      else if (m == "login") out.mode = Mode::kLogin;
      else if (m == "slow-frame") out.mode = Mode::kSlowFrame;
      else if (m == "match") out.mode = Mode::kMatch;
      else return *error = "unknown mode " + std::string(m), false;
    } else {
      *error = "unknown flag " + std::string(arg);
      return false;
    }
  }
  if (out.sources < 1 || out.sources > 254 || out.frame_bytes < 2) {
    *error = "--sources must be 1 to 254 and --frame-bytes at least 2";
    return false;
  }
  // A warm-up or grace of zero is allowed, but the idle hold has to last some time.
  if (out.warmup_seconds < 0 || out.grace_seconds < 0 || out.idle_hold_seconds <= 0) {
    *error = "--warmup and --grace must not be negative, --idle-hold must be positive";
    return false;
  }
  if (out.mode == Mode::kMatch) {
    // The amount may equal the fee: with a fee of 500, 500 is accepted and 499 refused.
    if (out.matches <= 0 || out.fee <= 0 || out.bench_amount < out.fee)
      return *error = "match mode needs --matches above 0 and --bench-amount at least --fee", false;
    // Replaces whatever --connections gave: 3 matches make 12 connections. It has to precede the
    // check below, which looks at the derived number.
    out.connections = 4 * out.matches;
  }
  // The port and the pid start at 0 and so must be given. Connections and seconds have usable
  // defaults, so they fail here only when set to zero or less.
  if (out.port == 0 || out.connections <= 0 || out.seconds <= 0 || out.server_pid <= 0) {
    *error = "--port, --connections, --seconds and --server-pid are required";
    return false;
  }
  return true;
}

}  // namespace ludo::loadgen
