// FrameAnimation: shows a list of pictures one after another on the node's image.
#pragma once

#include <vector>

#include "client/platform/component.h"
#include "client/platform/texture.h"

namespace ludo {

class Image;

class FrameAnimation : public Component {
 public:
  std::vector<Sprite> frames;
  float framesPerSecond = 12;
  bool loop = true;
  bool playOnEnable = true;

  void Play();
  void Stop() { playing_ = false; }
  bool isPlaying() const { return playing_; }
  std::size_t currentFrame() const { return current_; }

  void OnEnable() override;
  void Update() override;

 private:
  void Show(std::size_t index);
  bool playing_ = false;
  float clock_ = 0;
  std::size_t current_ = 0;
};

}  // namespace ludo
