// Routines: waits on frame and real time, restart under the same name, stop on hide, child routines.
#include "client/platform/routine.h"

#include <gtest/gtest.h>

#include "support/engine_fixture.h"

namespace ludo {
namespace {

// Drives coroutine routines owned by a component and checks when they advance, finish or are
// stopped. StartRoutine runs a body at once up to its first wait, and later frames resume it when
// that wait is over. The helper coroutines report progress through pointers to locals of the test.
// Names matter: a second start under a name replaces the first, and StopRoutine finds its target
// by name.
class Host : public Component {};

// Never finishes by itself, so the counter equals one for the start plus one for each frame it was
// resumed in.
Routine CountFrames(int* counter) {
  for (;;) {
    ++*counter;
    co_await NextFrame{};
  }
}

Routine AfterSeconds(float s, bool* done) {
  co_await WaitForSeconds{s};
  *done = true;
}

Routine AfterRealSeconds(float s, bool* done) {
  co_await WaitForSecondsRealtime{s};
  *done = true;
}

Routine Child(std::vector<int>* log) {
  log->push_back(1);
  co_await NextFrame{};
  log->push_back(2);
}

// Awaiting the child starts it within the same step, so 0 and 1 are logged before any frame. When
// the child ends, the parent goes on in that same frame, logging 2 and 3 together.
Routine Parent(std::vector<int>* log) {
  log->push_back(0);
  co_await Child(log);
  log->push_back(3);
}

class RoutineTest : public testing::EngineFixture {
 protected:
  // The base class is constructed before this initializer runs, which is why engine() can be used
  // here.
  Host* host = engine().CreateNode("host")->AddComponent<Host>();
};

TEST_F(RoutineTest, RunsAtOnceUpToFirstWaitThenOncePerFrame) {
  int n = 0;
  host->StartRoutine("count", CountFrames(&n));
  EXPECT_EQ(n, 1);
  Frames(3);
  EXPECT_EQ(n, 4);
}

TEST_F(RoutineTest, FrameTimeWaitStopsWhilePausedButRealTimeWaitDoesNot) {
  bool frameDone = false, realDone = false;
  host->StartRoutine(AfterSeconds(1.0f, &frameDone));
  host->StartRoutine(AfterRealSeconds(1.0f, &realDone));
  // Set to 0 before any frame runs, so the scaled wait has its whole second left when the scale
  // returns to 1.
  Time::timeScale(0);
  Frames(40);
  EXPECT_FALSE(frameDone);
  EXPECT_TRUE(realDone);
  Time::timeScale(1);
  RunFor(1.01);
  EXPECT_TRUE(frameDone);
}

TEST_F(RoutineTest, WaitEndsOnFirstFrameAtOrAfterItsTime) {
  bool done = false;
  host->StartRoutine(AfterSeconds(0.1f, &done));
  Frame(0.05f);
  EXPECT_FALSE(done);
  // The two steps add up to exactly 0.1, so a wait that needed strictly more time would fail here.
  Frame(0.05f);
  EXPECT_TRUE(done);
}

TEST_F(RoutineTest, StartingSameNameStopsTheRunningOne) {
  int first = 0, second = 0;
  host->StartRoutine("r", CountFrames(&first));
  host->StartRoutine("r", CountFrames(&second));
  Frames(2);
  // The first routine had its starting step before it was replaced; the second had that step plus
  // two frames, making 3.
  EXPECT_EQ(first, 1);
  EXPECT_EQ(second, 3);
  EXPECT_EQ(Routines::CountOf(host), 1u);
}

TEST_F(RoutineTest, HidingTheComponentStopsAllItsRoutinesForGood) {
  int n = 0;
  host->StartRoutine("a", CountFrames(&n));
  host->StartRoutine("b", CountFrames(&n));
  host->node()->SetActive(false);
  EXPECT_EQ(Routines::CountOf(host), 0u);
  host->node()->SetActive(true);
  Frames(2);
  EXPECT_EQ(n, 2) << "stopped routines never resume, even when the component is shown again";
}

TEST_F(RoutineTest, HiddenComponentCannotStartRoutines) {
  int n = 0;
  host->node()->SetActive(false);
  // An id of 0 means nothing was started, and the body does not even run up to its first wait.
  EXPECT_EQ(host->StartRoutine(CountFrames(&n)), 0u);
  EXPECT_EQ(n, 0);
}

TEST_F(RoutineTest, ChildRoutineRunsInsideParentAndStopsWithIt) {
  std::vector<int> log;
  host->StartRoutine("p", Parent(&log));
  EXPECT_EQ(log, (std::vector<int>{0, 1}));
  Frame();
  EXPECT_EQ(log, (std::vector<int>{0, 1, 2, 3}));
  EXPECT_EQ(Routines::CountOf(host), 0u);

  log.clear();
  host->StartRoutine("p", Parent(&log));
  // Stops the parent while the child is waiting, so a child that lived on would still add its 2.
  host->StopRoutine("p");
  Frames(2);
  EXPECT_EQ(log, (std::vector<int>{0, 1}));
}

TEST_F(RoutineTest, WaitUntilResumesWhenConditionHolds) {
  bool flag = false, done = false;
  // The pointers are parameters because those are copied into the coroutine, whereas captures stay
  // in the lambda object and dangle if it goes first.
  auto routine = [](bool* f, bool* d) -> Routine {
    co_await WaitUntil{[f] { return *f; }};
    *d = true;
  };
  host->StartRoutine(routine(&flag, &done));
  Frames(3);
  EXPECT_FALSE(done);
  flag = true;
  Frame();
  EXPECT_TRUE(done);
}

TEST_F(RoutineTest, RoutineStoppingItselfEndsCleanly) {
  int steps = 0;
  auto routine = [](Host* h, int* s) -> Routine {
    ++*s;
    co_await NextFrame{};
    ++*s;
    // The coroutine is running at this point, and destroying one that is not suspended is
    // undefined. It therefore has to stay alive until the next co_await, where it ends.
    h->StopRoutine("self");
    co_await NextFrame{};
    ++*s;  // never reached
  };
  host->StartRoutine("self", routine(host, &steps));
  Frames(3);
  EXPECT_EQ(steps, 2);
  EXPECT_EQ(Routines::CountOf(host), 0u);
}

}  // namespace
}  // namespace ludo
