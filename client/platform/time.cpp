// Frame clock bookkeeping and the default monotonic real-time source.
#include "client/platform/time.h"

#include <chrono>

namespace ludo {
namespace {
// Keeps scaled frame time, which moves only in AdvanceFrame, apart from real time, which is asked
// of a replaceable function at each call.
const auto g_start = std::chrono::steady_clock::now();
double SteadySeconds() { return std::chrono::duration<double>(std::chrono::steady_clock::now() - g_start).count(); }
std::function<double()>& RealSource() {
  static std::function<double()> source = SteadySeconds;
  return source;
}
}  // namespace

double Time::realtimeSinceStartup() { return RealSource()(); }

void Time::SetRealTimeSource(std::function<double()> source) {
  // An empty function restores the steady clock, which is how Reset drops a fake.
  RealSource() = source ? std::move(source) : std::function<double()>(SteadySeconds);
}

void Time::AdvanceFrame(float realDelta) {
  // With a scale of 0.5, a 0.02 s frame adds 0.01 s; the frame count rises even at scale 0.
  deltaTime_ = realDelta * timeScale_;
  time_ += deltaTime_;
  ++frameCount_;
}

void Time::Reset() {
  time_ = 0;
  deltaTime_ = 0;
  timeScale_ = 1;
  frameCount_ = 0;
  SetRealTimeSource(nullptr);
}

}  // namespace ludo
