// A connected loopback TCP pair, one thread sending and receiving in turn, timed by CPU time.
#include "bench/loadgen/loopback_floor.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <ctime>

namespace ludo::loadgen {

namespace {
// Sends and receives over a loopback connection whose two ends belong to one thread, and divides
// the CPU time used by the iteration count, which must be above zero. The thread's CPU clock
// covers user and kernel time but not time spent blocked. A pair that cannot be set up yields -1.
double ThreadCpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}
}  // namespace

double LoopbackSendReceiveMicros(int iterations) {
  const int listener = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t len = sizeof addr;
  // The port was left at 0, so the kernel picks a free one and getsockname writes it into addr for
  // the connect below.
  if (::bind(listener, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || ::listen(listener, 1) != 0 ||
      ::getsockname(listener, reinterpret_cast<sockaddr*>(&addr), &len) != 0) {
    ::close(listener);
    return -1;
  }
  const int sender = ::socket(AF_INET, SOCK_STREAM, 0);
  const bool connected = ::connect(sender, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0;
  // The kernel completes the connection from the listen backlog, so one thread can connect first
  // and accept afterwards.
  const int receiver = connected ? ::accept(listener, nullptr, nullptr) : -1;
  double micros = -1;
  if (receiver >= 0) {
    const int one = 1;
    ::setsockopt(sender, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    char buffer[256] = {};
    const double start = ThreadCpuSeconds();
    for (int i = 0; i < iterations; ++i) {
      if (::send(sender, buffer, 100, 0) != 100 || ::recv(receiver, buffer, sizeof buffer, 0) <= 0) break;
    }
    micros = (ThreadCpuSeconds() - start) * 1e6 / iterations;
    ::close(receiver);
  }
  ::close(sender);
  ::close(listener);
  return micros;
}

}  // namespace ludo::loadgen
