// Texture: a picture held as 32-bit ARGB pixels (drawn by code or decoded); Sprite: a texture region to show.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "client/platform/math.h"

namespace ludo {

class Texture {
 public:
  Texture(int width, int height);
  int width() const { return width_; }
  int height() const { return height_; }
  std::uint32_t* pixels() { return pixels_.data(); }
  const std::uint32_t* pixels() const { return pixels_.data(); }
  std::uint32_t Pixel(int x, int y) const { return pixels_[static_cast<std::size_t>(y) * width_ + x]; }
  void SetPixel(int x, int y, std::uint32_t argb) { pixels_[static_cast<std::size_t>(y) * width_ + x] = argb; }
  // Bumped whenever the pixels change, so cached GPU copies are refreshed.
  std::uint64_t version() const { return version_; }
  // Unique for the life of the process, so a cache never confuses two textures at the same address.
  std::uint64_t id() const { return id_; }
  void Touch() { ++version_; }

  // Replaces the picture with decoded image data (PNG, JPEG, ...); false when it is not a decodable picture.
  bool LoadImage(const std::vector<std::uint8_t>& bytes);
  bool LoadImage(const std::string& bytes);
  // PNG encoding of the picture.
  bool SavePng(const std::string& path) const;
  std::vector<std::uint8_t> EncodePng() const;

 private:
  int width_;
  int height_;
  std::vector<std::uint32_t> pixels_;
  std::uint64_t version_ = 1;
  std::uint64_t id_;
};

struct Sprite {
  std::shared_ptr<Texture> texture;
  Rect rect;  // region of the texture, in pixels
  Vec2 pivot{0.5f, 0.5f};
  static Sprite Whole(std::shared_ptr<Texture> t) {
    Rect r{0, 0, static_cast<float>(t->width()), static_cast<float>(t->height())};
    return Sprite{std::move(t), r, {0.5f, 0.5f}};
  }
  explicit operator bool() const { return static_cast<bool>(texture); }
};

}  // namespace ludo
