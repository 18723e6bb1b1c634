// The run's verdict from the connections' fates and the losses every worker counted.
#include "bench/loadgen/verdict.h"

#include <cstdio>
#include <string>
#include <vector>

namespace ludo::loadgen {

namespace {
// Prints each loss count to standard output whatever the outcome, then gathers the reasons against
// the run and joins them into one line on standard error. An empty list of reasons is what makes
// the result 0, so a new kind of loss has to add a reason here, besides being printed, to affect
// the verdict.
void PrintCount(const char* name, std::uint64_t n) {
  std::printf("%s: %llu\n", name, static_cast<unsigned long long>(n));
}
std::string Quoted(const std::string& text) { return " (\"" + text + "\")"; }
std::string Seconds(double s) {
  char text[32];
  // %g drops trailing zeros, so 2.0 becomes "2 s" and 0.5 becomes "0.5 s".
  std::snprintf(text, sizeof text, "%g s", s);
  return text;
}
}  // namespace

int Verdict(const Options& options, const Shared& shared, const Losses& l, std::uint64_t round_trips,
            bool measures_round_trips) {
  const int failed = shared.failed.load();
  std::printf("connections_failed: %d\n", failed);
  PrintCount("connections_closed_by_server", l.closed_by_server);
  PrintCount("errors_received", l.errors);
  PrintCount("refusals", l.refusals);
  PrintCount("late", l.late);
  PrintCount("lost", l.lost);
  PrintCount("bad_replies", l.bad_replies);
  std::vector<std::string> why;
  // The shortage of ready connections is looked at only when none failed, so at most one reason
  // speaks of connections.
  if (failed > 0) {
    std::string s = std::to_string(failed) + " of " + std::to_string(options.connections) + " connections lost, " +
                    std::to_string(l.closed_by_server) + " closed by the server";
    if (!l.first_goodbye.empty()) s += Quoted(l.first_goodbye);
    why.push_back(s);
  } else if (shared.ready.load() < options.connections) {
    why.push_back("only " + std::to_string(shared.ready.load()) + " of " + std::to_string(options.connections) +
                  " connections got ready");
  }
  if (l.errors > 0) why.push_back(std::to_string(l.errors) + " error frames from the server");
  if (l.refusals > 0) why.push_back(std::to_string(l.refusals) + " refused" + Quoted(l.first_refusal));
  if (l.late > 0)
    why.push_back(std::to_string(l.late) + " late requests (unanswered " + Seconds(options.grace_seconds) +
                  " after the window)");
  if (l.lost > 0) why.push_back(std::to_string(l.lost) + " requests lost with their connections");
  if (l.bad_replies > 0)
    why.push_back(std::to_string(l.bad_replies) + " bad replies (first: " + l.first_bad_reply + ")");
  // Added only when no other reason was found: a run with 3 late requests and no round trips names
  // just the late ones.
  if (why.empty() && measures_round_trips && round_trips == 0) why.push_back("no round trips in the window");
  if (why.empty()) return 0;
  std::string line;
  for (const auto& w : why) line += (line.empty() ? "" : ", ") + w;
  // Standard output may be buffered, so it is flushed to put the counts ahead of the error line
  // when both go to one place.
  std::fflush(stdout);
  std::fprintf(stderr, "ludo-loadgen: invalid run: %s\n", line.c_str());
  return 1;
}

}  // namespace ludo::loadgen
