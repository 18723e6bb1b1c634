// Texture pixels, decoding through SDL_image and PNG encoding.
#include "client/platform/texture.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>

#include "client/platform/png_writer.h"

namespace ludo {

namespace {
// Holds a picture as a plain ARGB array and moves it to and from encoded images. Decoding converts
// whatever SDL_image returns to ARGB8888 before copying, so the rest of the class deals with one
// format. The counter here numbers the textures as they are constructed, starting at 1.
std::uint64_t g_lastTextureId = 0;
}

// Sizes below 1 become 1, so `pixels_` is never empty; it starts as fully transparent black.
Texture::Texture(int width, int height)
    : width_(width < 1 ? 1 : width),
      height_(height < 1 ? 1 : height),
      pixels_(static_cast<std::size_t>(width_) * height_, 0),
      id_(++g_lastTextureId) {}

bool Texture::LoadImage(const std::string& bytes) {
  return LoadImage(std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
}

bool Texture::LoadImage(const std::vector<std::uint8_t>& bytes) {
  if (bytes.empty()) return false;
  // Reads `bytes` in place without a copy, so they must stay alive until decoding ends.
  SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  if (rw == nullptr) return false;
  // The 1 makes SDL_image close `rw`, on failure as well.
  SDL_Surface* decoded = IMG_Load_RW(rw, 1);
  if (decoded == nullptr) return false;
  SDL_Surface* argb = SDL_ConvertSurfaceFormat(decoded, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_FreeSurface(decoded);
  if (argb == nullptr) return false;
  // The old picture is untouched up to here, so a failed load keeps it.
  width_ = argb->w;
  height_ = argb->h;
  pixels_.assign(static_cast<std::size_t>(width_) * height_, 0);
  SDL_LockSurface(argb);
  // Copied row by row because `pitch` may exceed `width_ * 4`.
  for (int y = 0; y < height_; ++y)
    std::memcpy(&pixels_[static_cast<std::size_t>(y) * width_],
                static_cast<std::uint8_t*>(argb->pixels) + y * argb->pitch, static_cast<std::size_t>(width_) * 4);
  SDL_UnlockSurface(argb);
  SDL_FreeSurface(argb);
  Touch();
  return true;
}

bool Texture::SavePng(const std::string& path) const { return WriteFileAtomically(path, EncodePng()); }

std::vector<std::uint8_t> Texture::EncodePng() const { return ludo::EncodePng(pixels(), width_, height_); }

}  // namespace ludo
