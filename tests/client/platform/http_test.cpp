// HTTP client against a real HTTP server on loopback: answers, forms, errors, slow answers, files.
#include "client/platform/http.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <nlohmann/json.hpp>
#include <thread>

#include "client/platform/temp_folder.h"

namespace ludo {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// A real HTTP server on 127.0.0.1 and an ephemeral port, for the length of one test.
class HttpTest : public ::testing::Test {
 protected:
  // The routes are set before the server starts, and their handlers run on the server's own
  // threads.
  void SetUp() override {
    server_.Get("/echo", [this](const httplib::Request& req, httplib::Response& res) {
      ++requests_;
      res.set_header("X-Reply", "pong");
      res.set_content("got " + req.get_header_value("X-Test"), "text/plain");
    });
    server_.Post("/form", [this](const httplib::Request& req, httplib::Response& res) {
      ++requests_;
      // Sends back both the raw body and the decoded fields, so a test can check the encoding and
      // its meaning separately.
      nlohmann::json seen = {{"raw", req.body},
                             {"type", req.get_header_value("Content-Type")},
                             {"name", req.get_param_value("name")},
                             {"note", req.get_param_value("note")}};
      res.set_content(seen.dump(), "application/json");
    });
    server_.Get("/fail", [](const httplib::Request&, httplib::Response& res) {
      res.status = 500;
      res.set_content("broken on purpose", "text/plain");
    });
    server_.Get("/slow", [](const httplib::Request&, httplib::Response& res) {
      std::this_thread::sleep_for(1s);
      res.set_content("finally", "text/plain");
    });
    // Binding comes before the thread starts, so the port is known and Url can be used as soon as
    // SetUp ends.
    port_ = server_.bind_to_any_port("127.0.0.1");
    ASSERT_GT(port_, 0);
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    // stop() is a no-op until the accept loop runs, so wait for it (bounded).
    auto give_up = Clock::now() + 10s;
    while (!server_.is_running() && Clock::now() < give_up) std::this_thread::sleep_for(1ms);
    ASSERT_TRUE(server_.is_running());
  }
  void TearDown() override {
    client_.reset();  // closes kept-alive connections, so the server need not wait them out
    server_.stop();
    // The thread must have ended before the server it uses is destroyed.
    thread_.join();
  }

  std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }

  // Polls once per simulated frame until the request is done; gives up after 10 s.
  int PollUntilDone(const HttpRequest& request) {
    // Callbacks and results are brought in by Poll, so the loop must keep calling it; merely
    // waiting for isDone would not move the request on.
    int frames = 0;
    auto give_up = Clock::now() + 10s;
    while (!request.isDone() && Clock::now() < give_up) {
      client_->Poll();
      ++frames;
      std::this_thread::sleep_for(2ms);
    }
    EXPECT_TRUE(request.isDone()) << "no answer within 10 s";
    return frames;
  }

  httplib::Server server_;
  std::thread thread_;
  int port_ = 0;
  // Raised on the server's threads and read by the test, hence atomic. Only /echo and /form count.
  std::atomic<int> requests_{0};
  std::unique_ptr<HttpClient> client_ = std::make_unique<HttpClient>();
};

TEST_F(HttpTest, GetReturnsBodyAndHeadersAndCallsBackOnce) {
  auto request = HttpRequest::Get(Url("/echo"));
  request->headers.push_back({"X-Test", "hello there"});
  int calls = 0;
  request->onComplete = [&calls](HttpRequest& done) {
    ++calls;
    EXPECT_TRUE(done.isDone());
  };
  client_->Send(request);
  // Send only hands the request over; it cannot be done before a Poll.
  EXPECT_FALSE(request->isDone());
  PollUntilDone(*request);
  // One more Poll after the end, to show that the callback is not made a second time.
  client_->Poll();
  EXPECT_EQ(calls, 1);
  EXPECT_FALSE(request->isNetworkError);
  EXPECT_FALSE(request->isHttpError);
  EXPECT_EQ(request->responseCode, 200);
  EXPECT_EQ(request->text, "got hello there");
  EXPECT_EQ(std::string(request->data().begin(), request->data().end()), "got hello there");
  EXPECT_TRUE(request->error.empty());
  bool reply_header = false;
  // Goes through all headers and remembers a match, as the server adds others of its own in an
  // order the test does not rely on.
  for (const auto& h : request->responseHeaders) reply_header |= h.name == "X-Reply" && h.value == "pong";
  EXPECT_TRUE(reply_header);
  EXPECT_EQ(client_->inFlight(), 0u);
}

TEST_F(HttpTest, PostFormIsPercentEncodedAndDecodesToTheSameText) {
  // Holds the characters that have a meaning in a form, such as & and = and %, so a missing escape
  // would split or change the fields.
  const std::string name = "Priya & Sons=co 100%";
  const std::string note = "नमस्ते + spaces/slash?";
  auto request = HttpRequest::Post(Url("/form"), {{"name", name}, {"note", note}});
  client_->Send(request);
  PollUntilDone(*request);
  ASSERT_EQ(request->responseCode, 200) << request->error;
  auto seen = nlohmann::json::parse(request->text);
  // Fields are sent in the order given, and a space becomes %20, not a plus sign.
  EXPECT_EQ(seen["raw"], "name=" + UrlEscape(name) + "&note=" + UrlEscape(note));
  EXPECT_EQ(seen["name"], name);
  EXPECT_EQ(seen["note"], note);
  EXPECT_EQ(seen["type"], "application/x-www-form-urlencoded");
}

TEST_F(HttpTest, EmptyFormPostsAnEmptyBody) {
  auto request = HttpRequest::Post(Url("/form"));
  client_->Send(request);
  PollUntilDone(*request);
  ASSERT_EQ(request->responseCode, 200) << request->error;
  EXPECT_EQ(nlohmann::json::parse(request->text)["raw"], "");
}

TEST(UrlEscapeTest, EscapesEverythingButUnreservedCharacters) {
  // Text beyond ASCII is escaped byte by byte: é is two bytes in UTF-8 and becomes %C3%A9.
  EXPECT_EQ(UrlEscape("a b&c=d/é~-._"), "a%20b%26c%3Dd%2F%C3%A9~-._");
  EXPECT_EQ(UrlEscape(""), "");
}

TEST_F(HttpTest, ServerErrorIsAnHttpErrorWithItsBodyKept) {
  auto request = HttpRequest::Get(Url("/fail"));
  client_->Send(request);
  PollUntilDone(*request);
  // The server did answer, so this is not a network error, and the status code and body remain
  // readable.
  EXPECT_TRUE(request->isHttpError);
  EXPECT_FALSE(request->isNetworkError);
  EXPECT_EQ(request->responseCode, 500);
  EXPECT_EQ(request->text, "broken on purpose");
  EXPECT_EQ(request->error, "HTTP/1.1 500 Internal Server Error");
}

TEST_F(HttpTest, RefusedConnectionIsANetworkError) {
  // A bound socket that never listens: connecting to its port is refused,
  // and no other program can take the port meanwhile.
  int blocker = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  // The port stays 0 from the zeroed struct, which makes the system choose a free one; getsockname
  // then reads which it was.
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  ASSERT_EQ(bind(blocker, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  getsockname(blocker, reinterpret_cast<sockaddr*>(&address), &length);

  auto request = HttpRequest::Get("http://127.0.0.1:" + std::to_string(ntohs(address.sin_port)) + "/");
  client_->Send(request);
  PollUntilDone(*request);
  // Closed only after the request has ended, since the bound socket is what reserves the port.
  close(blocker);
  EXPECT_TRUE(request->isNetworkError);
  EXPECT_FALSE(request->isHttpError);
  EXPECT_EQ(request->responseCode, 0);
  // The first letter is left out so that both "Connect" and "connect" match.
  EXPECT_NE(request->error.find("onnect"), std::string::npos) << request->error;
}

TEST_F(HttpTest, SlowAnswerNeverHoldsUpAPoll) {
  auto request = HttpRequest::Get(Url("/slow"));
  client_->Send(request);
  int polls_in_flight = 0;
  auto longest = Clock::duration::zero();
  auto give_up = Clock::now() + 10s;
  while (!request->isDone() && Clock::now() < give_up) {
    // Only the Poll call is timed; the sleep between two calls is left out.
    auto start = Clock::now();
    client_->Poll();
    longest = std::max(longest, Clock::now() - start);
    // Counts the polls that returned with the answer still outstanding.
    if (!request->isDone()) ++polls_in_flight;
    std::this_thread::sleep_for(2ms);
  }
  ASSERT_TRUE(request->isDone());
  EXPECT_EQ(request->text, "finally");
  // The server holds its answer for a second: a blocking Poll would have
  // returned with the answer at its first call.
  EXPECT_GT(polls_in_flight, 1);
  // Far below the server's one second, with some room for a busy machine.
  EXPECT_LT(longest, 200ms);
}

TEST_F(HttpTest, TotalTimeOutEndsATransferAsANetworkError) {
  auto request = HttpRequest::Get(Url("/slow"));
  // Covers the transfer as a whole, so a connection that was made but stays quiet is ended too.
  request->totalTimeout = 100ms;  // the server answers after a whole second
  client_->Send(request);
  PollUntilDone(*request);
  EXPECT_TRUE(request->isNetworkError);
  EXPECT_TRUE(request->text.empty());
  EXPECT_NE(request->error.find("timed out"), std::string::npos) << request->error;
}

TEST_F(HttpTest, AbortAllEndsTransfersWithoutCallingBack) {
  auto request = HttpRequest::Get(Url("/slow"));
  bool called = false;
  request->onComplete = [&called](HttpRequest&) { called = true; };
  client_->Send(request);
  // Lets the transfer begin, so that a request already under way is aborted.
  client_->Poll();
  client_->AbortAll();
  EXPECT_TRUE(request->isDone());
  EXPECT_TRUE(request->isNetworkError);
  EXPECT_EQ(request->error, "aborted");
  // A later Poll must not deliver the callback that the abort dropped.
  client_->Poll();
  EXPECT_FALSE(called);
  EXPECT_EQ(client_->inFlight(), 0u);
}

TEST_F(HttpTest, HeaderWithALineBreakIsRefusedBeforeSending) {
  auto request = HttpRequest::Get(Url("/echo"));
  // The line break would end this header and start a second one of the value's choosing.
  request->headers.push_back({"X-Test", "a\r\nX-Injected: yes"});
  client_->Send(request);
  PollUntilDone(*request);
  EXPECT_TRUE(request->isNetworkError);
  EXPECT_NE(request->error.find("invalid header"), std::string::npos);
  // The count of 0 shows that the request was stopped in the client and did not reach the server.
  EXPECT_EQ(requests_, 0);
}

TEST_F(HttpTest, FileAddressesReadLocalFiles) {
  testing::TempFolder folder;
  // The length 6 is given because the text holds a zero byte, where a plain literal would end
  // after four bytes.
  testing::WriteFile(folder / "dir" / "pic.png", std::string("\x89PNG\0\x01", 6));
  auto found = HttpRequest::Get("file://" + (folder / "dir" / "pic.png").string());
  auto missing = HttpRequest::Get("file://" + (folder / "nothing.png").string());
  client_->Send(found);
  client_->Send(missing);
  PollUntilDone(*found);
  PollUntilDone(*missing);
  EXPECT_FALSE(found->isNetworkError) << found->error;
  ASSERT_EQ(found->data().size(), 6u);
  // Index 4 is that zero byte, so the file was read as binary data and not as text.
  EXPECT_EQ(found->data()[4], 0);
  EXPECT_TRUE(missing->isNetworkError);
  EXPECT_FALSE(missing->error.empty());
}

TEST_F(HttpTest, OtherSchemesAreRefused) {
  // Points at the running server's port, so the failure comes from the scheme and not from a
  // refused connection.
  auto request = HttpRequest::Get("ftp://127.0.0.1:" + std::to_string(port_) + "/x");
  client_->Send(request);
  PollUntilDone(*request);
  EXPECT_TRUE(request->isNetworkError);
  EXPECT_EQ(requests_, 0);
}

}  // namespace
}  // namespace ludo
