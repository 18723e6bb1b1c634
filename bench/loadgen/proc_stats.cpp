// /proc readers and getrusage.
#include "bench/loadgen/proc_stats.h"

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace ludo::loadgen {

namespace {

// Reads a process's CPU time, thread count and resident memory from the text files under /proc,
// and this process's own CPU time from system calls. One parser serves both the stat file of a
// process and those of its threads, and another picks a single line out of the status file. Both
// return -1 when they do not find what they look for. CPU figures are running totals, so usage is
// the difference between two readings.
double StatCpuSeconds(const std::string& path) {
  std::ifstream in(path);
  std::string stat((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // The command name (field 2) may hold spaces; the fields after it start past the last ')'.
  const auto close = stat.rfind(')');
  if (close == std::string::npos) return -1;
  // Skips the ')' and the space after it, so the first word read is field 3, where the loop's
  // count starts.
  std::istringstream fields(stat.substr(close + 2));
  std::string field;
  double utime = 0, stime = 0;
  for (int i = 3; i <= 15 && fields >> field; ++i) {
    if (i == 14) utime = std::stod(field);
    if (i == 15) stime = std::stod(field);
  }
  // The fields count clock ticks: 250 + 50 ticks at 100 a second make 3 seconds.
  return (utime + stime) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

// The number after "Key:" in /proc/PID/status, or -1.
double StatusNumber(pid_t pid, const std::string& key) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(in, line)) {
    // The colon keeps a longer key with the same beginning from matching. stod skips the blanks
    // before the number and stops at a unit such as "kB".
    if (line.rfind(key + ":", 0) == 0) return std::stod(line.substr(key.size() + 1));
  }
  return -1;
}

}  // namespace

double ProcessCpuSeconds(pid_t pid) { return StatCpuSeconds("/proc/" + std::to_string(pid) + "/stat"); }

std::map<pid_t, double> ThreadCpuSeconds(pid_t pid) {
  std::map<pid_t, double> seconds;
  std::error_code ec;
  for (const auto& task : std::filesystem::directory_iterator("/proc/" + std::to_string(pid) + "/task", ec)) {
    const double s = StatCpuSeconds(task.path().string() + "/stat");
    // A thread that ended after it was listed has no readable stat file and is left out.
    if (s >= 0) seconds[static_cast<pid_t>(std::stol(task.path().filename().string()))] = s;
  }
  return seconds;
}

double BusiestThreadSeconds(const std::map<pid_t, double>& before, const std::map<pid_t, double>& after) {
  double busiest = 0;
  for (const auto& [tid, s] : after) {
    const auto earlier = before.find(tid);
    // With thread 7 going from 1.0 to 1.5 and a new thread 9 at 0.8, the result is 0.8.
    busiest = std::max(busiest, s - (earlier == before.end() ? 0 : earlier->second));
  }
  return busiest;
}

int ProcessThreadCount(pid_t pid) { return static_cast<int>(StatusNumber(pid, "Threads")); }

double ProcessRssMiB(pid_t pid) {
  const double kib = StatusNumber(pid, "VmRSS");
  return kib < 0 ? -1 : kib / 1024.0;
}

double OwnCpuSeconds() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) + (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

double ThreadClockSeconds(clockid_t clock) {
  timespec t{};
  if (clock_gettime(clock, &t) != 0) return 0;
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

}  // namespace ludo::loadgen
