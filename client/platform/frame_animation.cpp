// Frame animation stepping on frame time.
#include "client/platform/frame_animation.h"

#include "client/platform/image.h"
#include "client/platform/node.h"
#include "client/platform/time.h"

namespace ludo {

// Turns accumulated frame time into picture steps: Play rewinds, Update takes whole frame periods
// off the clock, and Show hands the chosen sprite to the node's Image.
void FrameAnimation::OnEnable() {
  if (playOnEnable) Play();
}

void FrameAnimation::Play() {
  playing_ = !frames.empty();
  clock_ = 0;
  Show(0);
}

void FrameAnimation::Update() {
  if (!playing_ || framesPerSecond <= 0) return;
  clock_ += Time::deltaTime();
  const float frameTime = 1.f / framesPerSecond;
  // Leftover time stays in the clock: at 10 frames per second a delta of 0.25 s advances two
  // frames and keeps about 0.05 s.
  while (clock_ >= frameTime) {
    clock_ -= frameTime;
    std::size_t next = current_ + 1;
    if (next >= frames.size()) {
      if (!loop) {
        playing_ = false;
        return;
      }
      next = 0;
    }
    Show(next);
  }
}

void FrameAnimation::Show(std::size_t index) {
  current_ = index;
  if (index >= frames.size()) return;
  if (auto* image = node()->GetComponent<Image>()) image->sprite(frames[index]);
}

}  // namespace ludo
