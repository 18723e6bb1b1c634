// Deferred calls and the routine host: timing on the frame clock, cancelling, parameters, scene changes.
#include "client/common/delayed.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/platform/engine.h"
#include "client/platform/time.h"
#include "support/engine_fixture.h"

namespace ludo {
namespace {

// Checks that a deferred call waits on the frame clock, can be cancelled through its handle and
// ends with the host that runs it. Delayed::Function returns an action whose cr() is the routine's
// id, or 0 when nothing is pending. The routine lives on a CommonMono node in the current scene,
// which instance() makes when there is no active one. Two empty scenes let a test leave one and
// see its pending calls go.
class DelayedTest : public testing::EngineFixture {
 protected:
  DelayedTest() {
    Engine::RegisterScene("DelayedA", [](Node&) {});
    Engine::RegisterScene("DelayedB", [](Node&) {});
    engine().LoadSceneNow("DelayedA");
  }
  int calls = 0;
  std::function<void()> count = [this] { ++calls; };
};

TEST_F(DelayedTest, RunsOnceNoEarlierThanItsDelay) {
  const double scheduledAt = Time::time();
  double ranAt = -1;
  auto action = Delayed::Function([&] { ++calls, ranAt = Time::time(); }, 2);
  EXPECT_NE(action.cr(), 0u);
  RunFor(1.9);
  EXPECT_EQ(calls, 0);
  RunFor(0.2);
  EXPECT_EQ(calls, 1);
  // The call runs on the first frame at or after 2 s, so its time is bounded from below and not
  // compared for equality.
  EXPECT_GE(ranAt - scheduledAt, 2.0);
  EXPECT_EQ(action.cr(), 0u) << "cr is none once the function ran";
  RunFor(3);
  EXPECT_EQ(calls, 1);
}

// The function runs inside Delayed::Function, so whatever it uses must be ready before the call,
// and the handle comes back with cr() already 0. The extra frames show that it is not queued a
// second time.
TEST_F(DelayedTest, ZeroOrNegativeDelayRunsBeforeFunctionReturns) {
  for (float delay : {0.f, -1.f}) {
    calls = 0;
    auto action = Delayed::Function(count, delay);
    EXPECT_EQ(calls, 1) << "delay " << delay;
    EXPECT_EQ(action.cr(), 0u);
    Frames(3);
    EXPECT_EQ(calls, 1) << "delay " << delay;
  }
}

TEST_F(DelayedTest, CancelledCallNeverRunsAndCancellingAgainOrAfterRunningDoesNothing) {
  auto cancelled = Delayed::Function(count, 3);
  RunFor(2.5);
  cancelled.CancelAction();
  EXPECT_EQ(cancelled.cr(), 0u);
  cancelled.CancelAction();
  // Cancelled at 2.5 s of 3; running on to 4.5 s passes the moment when it would have fired.
  RunFor(2);
  EXPECT_EQ(calls, 0);

  auto ran = Delayed::Function(count, 0.5f);
  auto copy = ran;  // copies share the call
  RunFor(1);
  EXPECT_EQ(calls, 1);
  copy.CancelAction();
  ran.CancelAction();
  EXPECT_EQ(calls, 1);
}

// The handle does not own the call, and equal functions are not merged: each request counts by
// itself.
TEST_F(DelayedTest, DroppedHandleStillRunsAndSameFunctionScheduledTwiceRunsTwice) {
  Delayed::Function(count, 1);
  Delayed::Function(count, 1);
  RunFor(1.1);
  EXPECT_EQ(calls, 2);
}

TEST_F(DelayedTest, ParametersOfEachKindAreCapturedWhenTheCallIsMade) {
  std::vector<std::string> seen;
  std::string name = "red";
  int steps = 3;
  Delayed::Function([&](const std::string& n) { seen.push_back(n); }, name, 1);
  Delayed::Function([&](std::string n, int s) { seen.push_back(n + std::to_string(s)); }, name, steps, 1);
  auto three = Delayed::Function([&](int a, double b, char c) { seen.push_back(std::to_string(a + b) + c); }, steps,
                                 0.5, 'x', 1);
  static_assert(std::is_same_v<decltype(three), Delayed::Action<int, double, char>>);
  name = "blue";
  steps = 9;
  EXPECT_TRUE(seen.empty());
  RunFor(1.1);
  // The values are those from before the change to "blue" and 9. Calls with equal delays run in
  // the order they were made, and 3 + 0.5 prints as 3.500000 because std::to_string writes six
  // decimals.
  EXPECT_EQ(seen, (std::vector<std::string>{"red", "red3", "3.500000x"}));
  // The captured parameters can still be read from the handle after the call has run.
  EXPECT_EQ(std::get<2>(three.params()), 'x');
}

TEST_F(DelayedTest, WaitsOnFrameTimeSoAPauseHoldsTheCall) {
  Delayed::Function(count, 1);
  Time::timeScale(0);
  // At 30 frames a second this is 3 s of real time, three times the delay, but no frame time
  // passes while the scale is 0.
  Frames(90);
  EXPECT_EQ(calls, 0);
  Time::timeScale(1);
  RunFor(1.1);
  EXPECT_EQ(calls, 1);
}

TEST_F(DelayedTest, PendingCallIsDroppedWithItsSceneAndTheNextSceneGetsItsOwnHost) {
  Weak<CommonMono> oldHost = CommonMono::instance();
  auto pending = Delayed::Function(count, 1);
  engine().LoadScene("DelayedB");
  RunFor(2);
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(pending.cr(), 0u);

  EXPECT_FALSE(oldHost) << "the host went with its scene";
  Delayed::Function(count, 1);
  CommonMono* newHost = CommonMono::instance();
  // The new host hangs under the scene root, which is why it and its calls go when that scene is
  // left.
  EXPECT_EQ(newHost->node()->parent(), &engine().sceneRoot());
  RunFor(1.1);
  EXPECT_EQ(calls, 1);
}

TEST_F(DelayedTest, DeactivatedHostIsReplacedByAFreshOneAndItsCallsAreDropped) {
  CommonMono* first = CommonMono::instance();
  EXPECT_EQ(CommonMono::instance(), first) << "the host is reused while active";
  Delayed::Function(count, 1);
  // Deactivating the host drops its routines for good; the replacement does not take over the
  // pending call.
  first->node()->SetActive(false);
  CommonMono* fresh = CommonMono::instance();
  ASSERT_NE(fresh, nullptr);
  EXPECT_NE(fresh, first);
  EXPECT_EQ(fresh->node()->name(), "CommonMono");
  EXPECT_TRUE(fresh->isActiveAndEnabled());
  RunFor(2);
  EXPECT_EQ(calls, 0);
}

TEST_F(DelayedTest, ConstructingAnActionIsTheSameAsCallingFunction) {
  // The constructor itself schedules the call, so building an Action without meaning to run it is
  // not possible.
  Delayed::Action<int> action([&](int n) { calls += n; }, 4, 0.5f);
  RunFor(0.6);
  EXPECT_EQ(calls, 4);
}

}  // namespace
}  // namespace ludo
