// A stand-in for ludo-server's bench commands that answers one connection wrongly on purpose, so that tests
// can show the load generator notices each kind of fault; all else it answers as the server does.
#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

namespace ludo::testing {

// What happens to the first connection's second echo request (and, withheld, to every later one).
enum class EchoFault {
  kWrongSeq,       // its answer carries the next seq
  kChangedFields,  // its answer names another user
  kWithheld,       // it and every later request of the connection go unanswered
  kClosed,         // the connection is closed instead of answering
};

class FaultyEchoServer {
 public:
  explicit FaultyEchoServer(EchoFault fault);
  ~FaultyEchoServer();
  FaultyEchoServer(const FaultyEchoServer&) = delete;
  FaultyEchoServer& operator=(const FaultyEchoServer&) = delete;
  std::uint16_t port() const { return port_; }

 private:
  void AcceptLoop();
  void Serve(int fd, bool faulty);

  EchoFault fault_;
  int listen_fd_ = -1;
  std::uint16_t port_ = 0;
  std::atomic<bool> stopping_{false};
  std::mutex mutex_;  // guards fds_ and threads_
  std::vector<int> fds_;
  std::vector<std::thread> threads_;
  std::thread acceptor_;
};

}  // namespace ludo::testing
