// The HTTP listener over loopback: pipelined requests answered in order around one served by a worker or
// answered later from another thread, a request sent a byte at a time, and answers for a client that left or
// a listener that stopped reaching no one.
#include "server/app/http_listener.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <future>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace ludo::server::app {
namespace {

class Client {
 public:
  explicit Client(std::uint16_t port) : fd_(::socket(AF_INET, SOCK_STREAM, 0)) {
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(port);
    ::inet_pton(AF_INET, "127.0.0.1", &to.sin_addr);
    const timeval wait{15, 0};  // a server that never answers fails the test instead of hanging it
    ::setsockopt(fd_, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
    const int on = 1;
    ::setsockopt(fd_, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    connected_ = ::connect(fd_, reinterpret_cast<sockaddr*>(&to), sizeof to) == 0;
  }
  ~Client() { Close(); }
  bool connected() const { return connected_; }
  bool Send(std::string_view text) {
    return ::send(fd_, text.data(), text.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(text.size());
  }
  // What the server sends until `part` has come (or the connection ends, or a receive waits too long).
  std::string ReadUntil(const std::string& part) {
    std::string all;
    char buffer[4096];
    ssize_t n;
    while (all.find(part) == std::string::npos && (n = ::recv(fd_, buffer, sizeof buffer, 0)) > 0)
      all.append(buffer, static_cast<std::size_t>(n));
    return all;
  }
  std::string ReadToEnd() {
    std::string all;
    char buffer[4096];
    ssize_t n;
    while ((n = ::recv(fd_, buffer, sizeof buffer, 0)) > 0) all.append(buffer, static_cast<std::size_t>(n));
    return all;
  }
  void Close() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
  }

 private:
  int fd_;
  bool connected_ = false;
};

std::size_t Count(const std::string& text, const std::string& part) {
  std::size_t n = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

class HttpListenerTest : public ::testing::Test {
 protected:
  HttpListenerTest() {
    listener_.Route("GET", "/echo", HandlerRuns::kOnIoThread, [](const httplib::Request& r) {
      return HttpAnswer{200, "echo:" + r.get_param_value("v") + ":" + r.body};
    });
    listener_.Route("POST", "/slow", HandlerRuns::kOnWorker, [this](const httplib::Request& r) {
      slow_started_.set_value();
      release_.get_future().wait();
      return HttpAnswer{200, "slow:" + r.body};
    });
    listener_.Route("POST", "/quick", HandlerRuns::kOnWorker, [](const httplib::Request&) { return HttpAnswer{200, "quick"}; });
    listener_.RouteStarted("POST", "/later", [this](const httplib::Request&, HttpReply reply) {
      later_.set_value(std::move(reply));
    });
    listener_.Start();
  }
  HttpLimits Limits() {
    HttpLimits limits;
    limits.threads = 1;  // one io thread: a new connection gets the descriptor the closed one had
    limits.workers = 1;  // jobs in the order they were asked
    return limits;
  }

  std::promise<void> slow_started_, release_;
  std::promise<HttpReply> later_;  // the reply of a started request, for the test to answer
  HttpListener listener_{"127.0.0.1", 0, Limits()};
};

TEST_F(HttpListenerTest, PipelinedRequestsAreAnsweredInOrderAroundOneAWorkerServes) {
  Client client(listener_.port());
  ASSERT_TRUE(client.connected());
  ASSERT_TRUE(client.Send(
      "GET /echo?v=1 HTTP/1.1\r\n\r\n"
      "POST /slow HTTP/1.1\r\nContent-Length: 3\r\n\r\nabc"
      "GET /echo?v=%33 HTTP/1.1\r\nConnection: close\r\n\r\n"));
  slow_started_.get_future().wait();
  release_.set_value();
  const std::string all = client.ReadToEnd();
  const std::size_t first = all.find("echo:1:"), slow = all.find("slow:abc"), last = all.find("echo:3:");
  ASSERT_NE(last, std::string::npos) << all;
  EXPECT_LT(first, slow) << all;
  EXPECT_LT(slow, last) << all;
  EXPECT_EQ(Count(all, "HTTP/1.1 200 OK"), 3u) << all;
}

TEST_F(HttpListenerTest, ARequestSentAByteAtATimeIsAnsweredOnce) {
  release_.set_value();
  Client client(listener_.port());
  ASSERT_TRUE(client.connected());
  const std::string request = "GET /echo?v=x HTTP/1.1\r\nContent-Length: 4\r\nConnection: close\r\n\r\nbody";
  for (const char c : request) ASSERT_TRUE(client.Send(std::string_view(&c, 1)));
  const std::string all = client.ReadToEnd();
  EXPECT_EQ(Count(all, "HTTP/1.1 200 OK"), 1u) << all;
  EXPECT_NE(all.find("echo:x:body"), std::string::npos) << all;
}

TEST_F(HttpListenerTest, TheAnswerForAClientThatLeftReachesNoOtherConnection) {
  Client leaving(listener_.port());
  ASSERT_TRUE(leaving.Send("POST /slow HTTP/1.1\r\nContent-Length: 6\r\n\r\nsecret"));
  slow_started_.get_future().wait();
  leaving.Close();
  // The server sees the close before the next connection; that one likely gets the same descriptor.
  Client next(listener_.port());
  ASSERT_TRUE(next.Send("GET /echo?v=mine HTTP/1.1\r\n\r\n"));
  // Answered while the worker still hashes: the io thread does not wait for it.
  std::string all = next.ReadUntil("echo:mine:");
  release_.set_value();
  // The one worker finishes the job of the client that left before it takes this one.
  ASSERT_TRUE(next.Send("POST /quick HTTP/1.1\r\nContent-Length: 0\r\nConnection: close\r\n\r\n"));
  all += next.ReadToEnd();
  EXPECT_EQ(all.find("secret"), std::string::npos) << all;
  EXPECT_NE(all.find("quick"), std::string::npos) << all;
  EXPECT_EQ(Count(all, "HTTP/1.1 200 OK"), 2u) << all;
}

TEST_F(HttpListenerTest, AStartedRequestIsAnsweredOnceFromAnotherThreadAndThoseBehindItWait) {
  Client client(listener_.port());
  ASSERT_TRUE(client.connected());
  ASSERT_TRUE(client.Send(
      "POST /later HTTP/1.1\r\nContent-Length: 0\r\n\r\n"
      "GET /echo?v=behind HTTP/1.1\r\nConnection: close\r\n\r\n"));
  HttpReply reply = later_.get_future().get();
  // A second answer (a starter that answered and then threw, a late duplicate) must not become the answer
  // of the request behind it.
  std::thread([&reply] {
    reply(HttpAnswer{200, "first"});
    reply(HttpAnswer{200, "second"});
  }).join();
  const std::string all = client.ReadToEnd();
  EXPECT_LT(all.find("first"), all.find("echo:behind:")) << all;
  EXPECT_EQ(all.find("second"), std::string::npos) << all;
  EXPECT_EQ(Count(all, "HTTP/1.1 200 OK"), 2u) << all;
}

TEST(HttpListenerStopTest, AReplyThatComesAfterTheListenerIsGoneIsDropped) {
  std::promise<HttpReply> later;
  auto listener = std::make_unique<HttpListener>("127.0.0.1", 0, HttpLimits{});
  listener->RouteStarted("POST", "/later",
                         [&later](const httplib::Request&, HttpReply reply) { later.set_value(std::move(reply)); });
  listener->Start();
  Client client(listener->port());
  ASSERT_TRUE(client.Send("POST /later HTTP/1.1\r\nContent-Length: 0\r\n\r\n"));
  HttpReply reply = later.get_future().get();
  listener.reset();
  reply(HttpAnswer{200, "too late"});  // the address sanitizer run shows it touches nothing freed
  EXPECT_EQ(client.ReadToEnd().find("too late"), std::string::npos);
}

}  // namespace
}  // namespace ludo::server::app
