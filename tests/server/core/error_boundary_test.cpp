// The error boundary: a timer that throws is logged and the io loop runs on; busy failures are told apart.
#include "server/core/error_boundary.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "server/core/game_server.h"

namespace ludo::server {
namespace {

using std::chrono::milliseconds;

// Checks the error boundary at two levels: through GameServer timers on a real io_context, and by
// calling Guarded directly with functions that throw. An exception that escaped the first timer
// would come out of io.run() and fail the test before the later timer's flag is checked.
TEST(ErrorBoundaryTest, ATimerThatThrowsIsLoggedAndLaterTimersStillRun) {
  asio::io_context io;
  GameServer server(io, CoreSettings{}, 1);
  bool later_ran = false;
  ::testing::internal::CaptureStderr();
  server.After(milliseconds(0), [] { throw std::runtime_error("the table is gone"); });
  server.After(milliseconds(1), [&] { later_ran = true; });
  // Returns once no work is left, so both timers have run by then.
  io.run();
  const std::string log = ::testing::internal::GetCapturedStderr();
  EXPECT_TRUE(later_ran);
  EXPECT_NE(log.find("timer failed: the table is gone"), std::string::npos) << log;
}

// The lambdas capture nothing, so they convert to this plain function pointer.
struct Thrown {
  const char* what;
  void (*fn)();
  bool try_again;
};

TEST(ErrorBoundaryTest, OnlyABusyResourceIsWorthRunningAgain) {
  const Thrown cases[] = {
      {"busy",
       [] {
         throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again), "database is locked");
       },
       true},
      {"other system error", [] { throw std::system_error(std::make_error_code(std::errc::no_space_on_device)); },
       false},
      {"runtime error", [] { throw std::runtime_error("disk I/O error"); }, false},
      {"not an exception", [] { throw 42; }, false},
  };
  for (const Thrown& c : cases) {
    // Holds a failure only if the function threw; even a thrown int, which has no message of its
    // own, must give a text.
    const auto failure = Guarded(c.fn);
    ASSERT_TRUE(failure) << c.what;
    EXPECT_EQ(failure->try_again, c.try_again) << c.what;
    EXPECT_FALSE(failure->what.empty()) << c.what;
  }
  EXPECT_FALSE(Guarded([] {}));
}

}  // namespace
}  // namespace ludo::server
