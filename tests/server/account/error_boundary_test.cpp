// The account service's error boundary over a real loopback listener: a route that throws answers 500 JSON
// (logged once, without the query), a busy or failing store 503, and the next request is served.
#include <gtest/gtest.h>
#include <httplib.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <system_error>

#include "server/account/account_routes.h"
#include "server/app/http_routes.h"
#include "server/ludo/secrets.h"
#include "server/store/sqlite_store.h"

namespace ludo::server::account {
namespace {

// Serves account routes through a real listener on a free loopback port and checks what a client
// and the log see when a handler throws. The fixture registers three routes that throw different
// exception types and one that works, then starts the listener. The test requests them in turn
// while stderr is captured. This key is both given to the routes and sent by the client.
constexpr char kKey[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZ01";

class AccountErrorBoundaryTest : public ::testing::Test {
 protected:
  // The comma expression creates the directory before the store opens its file inside it. The
  // process id in the name keeps test processes running at the same time out of each other's
  // database.
  AccountErrorBoundaryTest()
      : dir_(std::filesystem::temp_directory_path() / ("account-boundary-" + std::to_string(::getpid()))),
        store_((std::filesystem::create_directories(dir_), (dir_ / "ludo.db").string())),
        routes_({kKey}, (dir_ / "ludo.db").string()) {
    ludo_ext::InitSecrets();
    routes_.Get("/fails", Access::KeyOnly(), [](AccountRequest&) -> AccountAnswer { throw std::logic_error("broken"); });
    // This error code marks a resource that is only busy, hence 503 where the plain logic_error
    // above gives 500.
    routes_.Get("/busy", Access::KeyOnly(), [](AccountRequest&) -> AccountAnswer {
      throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again), "locked");
    });
    routes_.Get("/full", Access::KeyOnly(),
                [](AccountRequest&) -> AccountAnswer { throw store::StoreError("database or disk is full"); });
    routes_.Get("/works", Access::KeyOnly(), [](AccountRequest&) { return AccountAnswer::Text("fine"); });
    app::AddAccountRoutes(listener_, routes_);
    listener_.Start();
  }
  ~AccountErrorBoundaryTest() override { std::filesystem::remove_all(dir_); }
  httplib::Result Get(const char* path) {
    httplib::Client client("127.0.0.1", listener_.port());
    return client.Get(path, {{"SecretKey", kKey}});
  }

  // Declaration order matters: the initializers of the store and the routes read this path, and
  // the listener, declared last, is destroyed first, while the routes it serves still exist.
  std::filesystem::path dir_;
  store::SqliteStore store_;  // makes the file and its schema, as ludo-server does before the service
  AccountRoutes routes_;
  app::HttpListener listener_{"127.0.0.1", 0, app::HttpLimits{}};
};

TEST_F(AccountErrorBoundaryTest, EachFailureAnswersItsStatusAsJsonAndTheServiceGoesOn) {
  // The working route comes last, so its 200 shows that the three failures before it did not stop
  // the service.
  const struct {
    const char* path;
    int status;
  } cases[] = {{"/fails?password=hunter2", 500}, {"/busy", 503}, {"/full", 503}, {"/works", 200}};
  testing::internal::CaptureStderr();
  for (const auto& c : cases) {
    const auto answer = Get(c.path);
    ASSERT_TRUE(answer) << c.path;
    EXPECT_EQ(answer->status, c.status) << c.path;
    if (c.status != 200) {
      // With exceptions turned off, a malformed body parses to a discarded value, for which
      // contains is false, so it fails the check instead of throwing.
      EXPECT_TRUE(nlohmann::json::parse(answer->body, nullptr, false).contains("message")) << answer->body;
    }
  }
  const std::string log = testing::internal::GetCapturedStderr();
  EXPECT_NE(log.find("GET /fails failed: broken"), std::string::npos) << log;
  EXPECT_EQ(log.find("hunter2"), std::string::npos) << "the query is never logged";
  // First and last occurrence coincide only if the text appears once; the check above already
  // rules out that it is absent.
  EXPECT_EQ(log.find("broken"), log.rfind("broken")) << "logged once";
}

}  // namespace
}  // namespace ludo::server::account
