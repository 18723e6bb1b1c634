// The engine's two clocks: frame time (scaled, stops while paused) and real time (a replaceable source).
#pragma once

#include <cstdint>
#include <functional>

namespace ludo {

class Time {
 public:
  // Seconds of frame time since start-up; advances by deltaTime each frame.
  static double time() { return time_; }
  // Duration of the last frame in frame time (0 while paused).
  static float deltaTime() { return deltaTime_; }
  // Seconds of real time since start-up, from the real-time source.
  static double realtimeSinceStartup();
  static float timeScale() { return timeScale_; }
  static void timeScale(float scale) { timeScale_ = scale; }
  static std::uint64_t frameCount() { return frameCount_; }

  // The real-time source; the default is the monotonic clock. Tests install a fake.
  static void SetRealTimeSource(std::function<double()> source);

  // Advances frame time by one frame of `realDelta` seconds (called by the frame loop only).
  static void AdvanceFrame(float realDelta);
  static void Reset();

 private:
  static inline double time_ = 0;
  static inline float deltaTime_ = 0;
  static inline float timeScale_ = 1;
  static inline std::uint64_t frameCount_ = 0;
};

}  // namespace ludo
