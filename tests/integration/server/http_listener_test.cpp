// The HTTP listener against slow clients: /health answers other addresses while 200 slow-header
// connections run, a request that does not arrive within the time-out is cut off, the server still stops,
// and one address gets only its share of connections.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>
#include <vector>

#include "tests/integration/server/support/server_process.h"

namespace ludo::testing {
namespace {

// A plain TCP connection to the HTTP listener from a loopback source address.
class HttpSocket {
 public:
  HttpSocket(int port, const char* source) : fd_(::socket(AF_INET, SOCK_STREAM, 0)) {
    sockaddr_in from{};
    from.sin_family = AF_INET;
    ::inet_pton(AF_INET, source, &from.sin_addr);
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(static_cast<std::uint16_t>(port));
    ::inet_pton(AF_INET, "127.0.0.1", &to.sin_addr);
    // A generous limit for each receive, so that a server that never answers fails the test instead of hanging it.
    const timeval wait{15, 0};
    ::setsockopt(fd_, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
    connected_ = ::bind(fd_, reinterpret_cast<sockaddr*>(&from), sizeof from) == 0 &&
                 ::connect(fd_, reinterpret_cast<sockaddr*>(&to), sizeof to) == 0;
  }
  ~HttpSocket() { ::close(fd_); }
  HttpSocket(const HttpSocket&) = delete;
  HttpSocket& operator=(const HttpSocket&) = delete;

  bool connected() const { return connected_; }
  bool Send(const std::string& text) {
    return ::send(fd_, text.data(), text.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(text.size());
  }
  // Everything the server sends until it closes the connection (or a receive waits too long).
  std::string ReadToEnd() {
    std::string all;
    char buffer[4096];
    ssize_t n;
    while ((n = ::recv(fd_, buffer, sizeof buffer, 0)) > 0) all.append(buffer, static_cast<std::size_t>(n));
    closed_ = n == 0;
    return all;
  }
  bool closed() const { return closed_; }

 private:
  int fd_;
  bool connected_ = false;
  bool closed_ = false;
};

std::string GetHealth(int port, const char* source) {
  HttpSocket s(port, source);
  if (!s.connected() || !s.Send("GET /health HTTP/1.1\r\nHost: ludo\r\nConnection: close\r\n\r\n")) return "";
  return s.ReadToEnd();
}

constexpr char kSlowStart[] = "GET /health HTTP/1.1\r\nHost: ludo\r\nX-Slow: ";

// Connections from one address that send their headers a byte at a time, on a thread, until stopped.
class SlowHeaders {
 public:
  SlowHeaders(int port, int count) {
    for (int i = 0; i < count; ++i) {
      sockets_.push_back(std::make_unique<HttpSocket>(port, "127.0.0.1"));
      sockets_.back()->Send(kSlowStart);
    }
    thread_ = std::thread([this] {
      while (!stop_) {
        for (auto& s : sockets_) s->Send("a");
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
      }
    });
  }
  ~SlowHeaders() {
    stop_ = true;
    thread_.join();
  }

 private:
  std::vector<std::unique_ptr<HttpSocket>> sockets_;
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

TEST(HttpListenerLimitsTest, HealthAnswersOtherAddressesWhile200SlowHeaderConnectionsRun) {
  ServerProcess server({"--http-port", "0"});
  const int port = server.HttpPort();
  ASSERT_GT(port, 0) << server.ReadLog();
  SlowHeaders slow(port, 200);
  for (const char* source : {"127.0.0.2", "127.0.0.3"}) {
    const std::string answer = GetHealth(port, source);
    EXPECT_EQ(answer.rfind("HTTP/1.1 200", 0), 0u) << source << ": " << answer;
    EXPECT_EQ(answer.substr(answer.size() - 2), "ok") << answer;
  }
}

TEST(HttpListenerLimitsTest, ARequestThatDoesNotArriveWithinTheTimeOutIsCutOff) {
  ServerProcess server({"--http-port", "0", "--http-request-timeout-seconds", "1"});
  const int port = server.HttpPort();
  ASSERT_GT(port, 0) << server.ReadLog();
  HttpSocket s(port, "127.0.0.1");
  ASSERT_TRUE(s.connected() && s.Send(kSlowStart));
  // A byte every 200 ms: each read alone is quick, the request as a whole never ends.
  std::atomic<bool> stop{false};
  std::thread trickle([&] {
    while (!stop && s.Send("a")) std::this_thread::sleep_for(std::chrono::milliseconds(200));
  });
  s.ReadToEnd();
  stop = true;
  trickle.join();
  EXPECT_TRUE(s.closed()) << "the server kept the connection open past every receive's wait";
}

TEST(HttpListenerLimitsTest, TheServerStopsWhileSlowHeaderConnectionsRun) {
  ServerProcess server({"--http-port", "0"});
  const int port = server.HttpPort();
  ASSERT_GT(port, 0) << server.ReadLog();
  SlowHeaders slow(port, 20);
  EXPECT_EQ(server.Stop(), 0) << "the server did not exit by itself after SIGTERM";
}

TEST(HttpListenerLimitsTest, OneAddressGetsItsShareOfConnections) {
  // A long request deadline, and held connections that keep trickling, so they stay open (and counted) for as
  // long as a loaded machine takes to serve the checks below.
  ServerProcess server(
      {"--http-port", "0", "--http-max-connections-per-address", "2", "--http-request-timeout-seconds", "60"});
  const int port = server.HttpPort();
  ASSERT_GT(port, 0) << server.ReadLog();
  SlowHeaders held(port, 2);
  // The two held connections are counted once the server has taken them up; until then a third may pass.
  std::string third;
  const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (third.rfind("HTTP/1.1 503", 0) != 0 && std::chrono::steady_clock::now() < give_up) {
    third = GetHealth(port, "127.0.0.1");
    if (third.rfind("HTTP/1.1 503", 0) != 0) std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  EXPECT_EQ(third.rfind("HTTP/1.1 503", 0), 0u) << third << "\n" << server.ReadLog();
  EXPECT_EQ(GetHealth(port, "127.0.0.2").rfind("HTTP/1.1 200", 0), 0u);
}

}  // namespace
}  // namespace ludo::testing
