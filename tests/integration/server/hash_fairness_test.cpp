// Password hashing is shared fairly: one pending check per connection, turns by source address, so a
// member's login is served while guests flood the workers with password logins for random names.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <thread>
#include <vector>

#include "tests/integration/server/support/raw_connection.h"
#include "tests/integration/server/support/server_process.h"
#include "tests/integration/server/support/test_client.h"

namespace ludo::testing {
namespace {

namespace pr = protocol;
using Clock = std::chrono::steady_clock;

constexpr const char* kStillPending = "Your previous request is still being handled";
constexpr const char* kBusy = "The server is busy";

bool Starts(const pr::ParamObject& answer, const char* text) {
  return answer.GetUtfString("message").rfind(text, 0) == 0;
}

TEST(HashFairnessTest, ASecondPasswordCheckWhileTheFirstIsPendingIsRefusedAtOnce) {
  ServerProcess server;
  RawConnection c(server.port());
  ASSERT_TRUE(c.HandshakeAndGuestLogin());
  ASSERT_TRUE(c.SendRequest("Login", LoginParams("nobody-1", "some-password")));
  ASSERT_TRUE(c.SendRequest("Login", LoginParams("nobody-2", "some-password")));
  auto first = c.ReadResponse("Login"), second = c.ReadResponse("Login");
  ASSERT_TRUE(first && second);
  EXPECT_TRUE(Starts(*first, kStillPending)) << first->GetUtfString("message");
  EXPECT_TRUE(Starts(*second, "Invalid username or password")) << second->GetUtfString("message");
}

// A name under attack delays each password login on a timer; that waiting login still counts as the
// connection's one pending check, so a second one is refused at once instead of queueing more hash jobs.
TEST(HashFairnessTest, ASecondPasswordCheckWhileTheFirstWaitsOutTheThrottlesDelayIsRefused) {
  ServerProcess server;
  for (int i = 0; i < 12; ++i) {  // failures from many addresses slow the name without locking any of them
    RawConnection attacker(server.port(), ("127.0.2." + std::to_string(10 + i)).c_str());
    ASSERT_TRUE(attacker.HandshakeAndGuestLogin());
    auto answer = attacker.Call("Login", LoginParams("victim", "guess-" + std::to_string(i)));
    ASSERT_TRUE(answer && Starts(*answer, "Invalid username or password"));
  }
  RawConnection c(server.port());
  ASSERT_TRUE(c.HandshakeAndGuestLogin());
  ASSERT_TRUE(c.SendRequest("Login", LoginParams("victim", "guess-a")));
  ASSERT_TRUE(c.SendRequest("Login", LoginParams("victim", "guess-b")));
  auto first = c.ReadResponse("Login"), second = c.ReadResponse("Login");
  ASSERT_TRUE(first && second);
  EXPECT_TRUE(Starts(*first, kStillPending)) << first->GetUtfString("message");
  EXPECT_TRUE(Starts(*second, "Invalid username or password")) << second->GetUtfString("message");
}

// Four connections send password logins for random names, each as often as the message limit allows.
class HashFlood {
 public:
  explicit HashFlood(std::uint16_t port) {
    for (int i = 0; i < 4; ++i) threads_.emplace_back([this, port, i] { Run(port, i); });
  }
  ~HashFlood() {
    stop_ = true;
    for (auto& t : threads_) t.join();
  }
  int sent() const { return sent_; }

 private:
  void Run(std::uint16_t port, int index) {
    RawConnection c(port);
    if (!c.HandshakeAndGuestLogin()) return;
    for (int n = 0; !stop_; ++n) {
      c.SendRequest("Login",
                    LoginParams("flood-" + std::to_string(index) + "-" + std::to_string(n), "guessed-password"));
      ++sent_;
      const auto next = Clock::now() + std::chrono::milliseconds(12);  // about 80 a second, under the limit
      while (Clock::now() < next) c.Read(std::chrono::milliseconds(2));
    }
  }
  std::atomic<bool> stop_{false};
  std::atomic<int> sent_{0};
  std::vector<std::thread> threads_;
};

// Logs the member in by password from the source address; the answer and how long it took.
std::pair<std::optional<pr::ParamObject>, double> TimedLogin(std::uint16_t port, const char* from,
                                                             const std::string& name) {
  RawConnection c(port, from);
  if (!c.HandshakeAndGuestLogin()) return {std::nullopt, 0};
  const auto start = Clock::now();
  c.SendRequest("Login", LoginParams(name, name + "-password"));
  auto answer = c.ReadResponse("Login");
  return {answer, std::chrono::duration<double, std::milli>(Clock::now() - start).count()};
}

TEST(HashFairnessTest, AMembersLoginIsServedWhileFourConnectionsFloodTheHashWorkers) {
  ServerProcess server;
  ConnectedMember(server, "ada");
  HashFlood flood(server.port());
  std::this_thread::sleep_for(std::chrono::milliseconds(500));  // let the flood fill the workers' queue
  for (const char* from : {"127.0.0.2", "127.0.0.1"}) {
    std::vector<double> latencies;
    for (int i = 0; i < 5; ++i) {
      auto [answer, ms] = TimedLogin(server.port(), from, "ada");
      ASSERT_TRUE(answer) << server.ReadLog();
      EXPECT_TRUE(answer->GetBool("status")) << answer->GetUtfString("message");
      latencies.push_back(ms);
    }
    std::sort(latencies.begin(), latencies.end());
    std::printf("member login during a 4-connection hash flood, from %s (%s): median %.0f ms, max %.0f ms\n", from,
                std::string(from) == "127.0.0.1" ? "the flood's address" : "another address", latencies[2],
                latencies[4]);
  }
  EXPECT_GT(flood.sent(), 100);
}

TEST(HashFairnessTest, OneAddressGetsNoMoreThanItsShareOfTheQueue) {
  ServerProcess server({"--hash-workers", "1", "--max-hash-jobs-per-address", "8"});
  ConnectedMember(server, "ada");
  std::vector<std::unique_ptr<RawConnection>> crowd;
  for (int i = 0; i < 12; ++i) {
    crowd.push_back(std::make_unique<RawConnection>(server.port(), "127.0.0.3"));
    ASSERT_TRUE(crowd.back()->HandshakeAndGuestLogin());
  }
  for (std::size_t i = 0; i < crowd.size(); ++i)
    crowd[i]->SendRequest("Login", LoginParams("crowd-" + std::to_string(i), "guessed-password"));
  auto [member, ms] = TimedLogin(server.port(), "127.0.0.2", "ada");
  ASSERT_TRUE(member);
  EXPECT_TRUE(member->GetBool("status")) << member->GetUtfString("message");
  int busy = 0;
  for (auto& c : crowd) {
    auto answer = c->ReadResponse("Login");
    ASSERT_TRUE(answer);
    busy += Starts(*answer, kBusy) ? 1 : 0;
  }
  EXPECT_GT(busy, 0) << "the crowd's address had more than its share of hashing jobs waiting";
  std::printf("member login behind 12 waiting checks from one other address: %.0f ms; %d of them refused as busy\n", ms,
              busy);
}

}  // namespace
}  // namespace ludo::testing
